/*
 * Delivers the outbox to the peers over MLLP and trims what every peer has acknowledged.
 * deliverPending() reads the switch and the peer setting again on each pass. It keeps per-peer
 * state (open connection, failures in a row, next allowed attempt) in m_peers across passes, keyed
 * by "host:port", and calls deliverTo() for each peer not waiting out a back-off. About once per
 * PurgeIntervalSeconds it also calls purgeDelivered(). deliverTo() walks the outbox in ID order
 * above the peer's mark and moves the mark one row at a time. recordFailure() stretches the wait
 * in memory and counts the failure in the database.
 */
#include "Hl7Sender.h"

#include "Hl7Acknowledgement.h"
#include "Hl7Message.h"
#include "MllpConnection.h"
#include "db/Connection.h"
#include "services/ConfigStore.h"
#include "services/SystemSettings.h"

#include <QStringConverter>
#include <QThread>

namespace corvalis {

namespace {
// Rows read per query; deliverTo() keeps reading batches until none is left above the mark.
constexpr int BatchSize = 100;
} // namespace

Hl7Sender::Hl7Sender(Connection &connection, Log log)
    : m_c(connection)
    , m_log(std::move(log))
{ }

Hl7Sender::~Hl7Sender() = default;

int Hl7Sender::backoffMs(int failures)
{
    if (failures <= 0)
        return 0;
    // The wait doubles from 500 ms: 1 failure 500, 2 give 1000, 7 give 32000, 8 would give 64000
    // and is capped at 60000. Capping the shift at 7 keeps larger counts from overflowing.
    const int shift = qMin(failures - 1, 7);
    return qMin(500 << shift, 60000);
}

int Hl7Sender::deliverPending(bool *failed)
{
    ConfigStore config(m_c);
    bool anyFailed = false;
    int delivered = 0;
    if (config.flag(SystemSettings::Hl7Enabled)) {
        for (const Hl7Peer &peer : Hl7Peer::parse(config.text(SystemSettings::Hl7Peers))) {
            // The reference creates the hash entry on first sight, so the connection and back-off
            // of a peer survive from pass to pass.
            std::shared_ptr<PeerState> &state = m_peers[peer.key()];
            if (!state)
                state = std::make_shared<PeerState>();
            // A peer still waiting is skipped without touching the database and does not set
            // `failed` for this pass.
            if (state->nextAttempt.isValid() && QDateTime::currentDateTime() < state->nextAttempt)
                continue;
            delivered += deliverTo(peer, *state, anyFailed);
        }
        const QDateTime now = QDateTime::currentDateTime();
        if (!m_lastPurge.isValid() || m_lastPurge.secsTo(now) >= PurgeIntervalSeconds) {
            // Set before the purge, so a purge that throws waits a full interval; its error is
            // only logged, so delivery goes on.
            m_lastPurge = now;
            try {
                purgeDelivered(now);
            } catch (const std::exception &error) {
                if (m_log)
                    m_log(QStringLiteral("Limpeza da fila HL7: %1").arg(QString::fromUtf8(error.what())));
            }
        }
    }
    if (failed)
        *failed = anyFailed;
    return delivered;
}

int Hl7Sender::keepDeliveredDays(Connection &connection)
{
    const int days = ConfigStore(connection).number(SystemSettings::Hl7KeepDeliveredDays);
    // A stored 0 or negative number gives the setting's default.
    return days > 0 ? days : SystemSettings::Hl7KeepDeliveredDays.numberUnset();
}

int Hl7Sender::purgeDelivered(const QDateTime &now, int limit)
{
    const QList<Hl7Peer> peers = Hl7Peer::parse(ConfigStore(m_c).text(SystemSettings::Hl7Peers));
    if (peers.isEmpty() || limit <= 0)
        return 0;
    const QDateTime before = now.addDays(-keepDeliveredDays(m_c));
    Transaction transaction(m_c);
    // Delivered: at or below the mark of every peer; a peer that has no mark
    // yet has had nothing.
    int delivered = -1;
    for (const Hl7Peer &peer : peers) {
        const QVariant mark
            = m_c.scalar(QStringLiteral("SELECT ID_ULTIMO FROM INT_HL7_ENTREGAS WHERE DESTINO = ?"), {peer.key()});
        // A peer without a mark row counts as 0, which makes `delivered` 0 and removes nothing.
        const int id = mark.isValid() ? mark.toInt() : 0;
        delivered = delivered < 0 ? id : qMin(delivered, id);
    }
    if (delivered <= 0)
        return 0;
    // Removes only rows both acknowledged by all and old enough, oldest first: marks 120 and 80
    // with 30 days kept remove rows with ID up to 80 recorded over 30 days ago, at most `limit` of
    // them.
    const int removed = m_c.execute(QStringLiteral("DELETE FROM INT_HL7_SAIDA WHERE ID <= ? AND DT_REGISTRO < ? "
                                                   "ORDER BY ID ROWS ?"),
                                    {delivered, before, limit});
    transaction.commit();
    if (removed > 0 && m_log)
        m_log(QStringLiteral("Fila HL7: %1 mensagens entregues há mais de %2 dias removidas.")
                  .arg(removed)
                  .arg(keepDeliveredDays(m_c)));
    return removed;
}

void Hl7Sender::recordFailure(const Hl7Peer &peer, PeerState &state, const QString &error)
{
    // The in-memory count drives the wait, and NR_TENTATIVAS keeps the same count for the status
    // screen; the error text is cut to 500 characters.
    ++state.failures;
    state.nextAttempt = QDateTime::currentDateTime().addMSecs(backoffMs(state.failures));
    m_c.execute(QStringLiteral("UPDATE INT_HL7_ENTREGAS SET NR_TENTATIVAS = NR_TENTATIVAS + 1, DS_ERRO = ? "
                               "WHERE DESTINO = ?"),
                {error.left(500), peer.key()});
    if (m_log)
        m_log(QStringLiteral("%1: %2").arg(peer.key(), error));
}

int Hl7Sender::deliverTo(const Hl7Peer &peer, PeerState &state, bool &failed)
{
    // Makes sure the peer's row exists, so the mark and failure updates below have a row to match.
    m_c.execute(QStringLiteral("UPDATE OR INSERT INTO INT_HL7_ENTREGAS (DESTINO) VALUES (?) MATCHING (DESTINO)"),
                {peer.key()});
    const QString charset = Hl7Message::charsetName(peer.charset);
    // The encoder is built from the codec name, falling back to UTF-8 when Qt does not know it.
    QStringEncoder encoder(peer.charset.toUtf8().constData());
    if (!encoder.isValid())
        encoder = QStringEncoder(QStringEncoder::Utf8);
    int delivered = 0;
    for (;;) {
        // The mark is read again for each batch, so a move made by another sender is picked up.
        const int mark
            = m_c.scalar(QStringLiteral("SELECT ID_ULTIMO FROM INT_HL7_ENTREGAS WHERE DESTINO = ?"), {peer.key()})
                  .toInt();
        const RowSet rows = m_c.select(QStringLiteral("SELECT FIRST %1 ID, EVENTO, CD_CONTROLE, MENSAGEM FROM "
                                                      "INT_HL7_SAIDA WHERE ID > ? ORDER BY ID")
                                           .arg(BatchSize),
                                       {mark});
        if (rows.isEmpty())
            return delivered;
        // The mark this sender expects to find; each update compares against it before moving on.
        int passed = mark;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const int id = rows.value(i, 0).toInt();
            if (peer.wants(rows.value(i, 1).toString().trimmed())) {
                // A connection is opened only when there is a wanted message to send, and is kept
                // in the peer's state for later rows and passes.
                if (!state.connection)
                    state.connection = std::make_unique<MllpConnection>(peer.host, peer.port, m_timeoutMs);
                const QString controlId = rows.value(i, 2).toString().trimmed();
                const QString text = Hl7Message::withCharset(rows.value(i, 3).toString(), charset);
                const QByteArray answer = state.connection->exchange(encoder.encode(text));
                // An empty answer means the exchange itself failed; the connection's error text is
                // what gets recorded.
                if (answer.isEmpty()) {
                    recordFailure(peer, state, state.connection->error());
                    failed = true;
                    return delivered;
                }
                const Hl7Acknowledgement ack = Hl7Acknowledgement::parse(QString::fromUtf8(answer));
                if (!ack.accepted() || ack.controlId != controlId) {
                    // Another message's answer, or a refusal: the peer gets
                    // this message again later, on a fresh connection.
                    state.connection->close();
                    recordFailure(peer, state,
                                  QStringLiteral("Mensagem %1 não aceita (%2 %3) %4")
                                      .arg(controlId, ack.code, ack.controlId, ack.text));
                    failed = true;
                    return delivered;
                }
                ++delivered;
            }
            // The mark moves only from where this sender found it: another
            // sender that moved it meanwhile wins, and this one reads again.
            const int moved = m_c.execute(
                QStringLiteral("UPDATE INT_HL7_ENTREGAS SET ID_ULTIMO = ?, DT_ENTREGA = CURRENT_TIMESTAMP, "
                               "NR_TENTATIVAS = 0, DS_ERRO = NULL WHERE DESTINO = ? AND ID_ULTIMO = ?"),
                {id, peer.key(), passed});
            // Any row passed ends the back-off: failures go to 0 and the peer is due again at
            // once.
            state.failures = 0;
            state.nextAttempt = {};
            // When no row matched, another sender moved the mark; the outer loop reads it again
            // and goes on from there.
            if (moved == 0)
                break;
            passed = id;
        }
    }
}

void Hl7Sender::run(const std::atomic_bool &stop, int idleMs)
{
    while (!stop.load()) {
        bool failed = false;
        int delivered = 0;
        try {
            delivered = deliverPending(&failed);
        } catch (const std::exception &error) {
            if (m_log)
                m_log(QString::fromUtf8(error.what()));
            failed = true;
        }
        // A pass that delivered something goes straight into another, so a long outbox drains
        // without waiting; errors are logged and count as a failure.
        if (delivered == 0 || failed) {
            // Short naps, so that a stop request is seen soon.
            for (int slept = 0; slept < idleMs && !stop.load(); slept += 50)
                QThread::msleep(50);
        }
    }
}

} // namespace corvalis
