/*
 * Reports, for the screen of pending messages, how far each configured peer has got through the
 * outbox and which rows are still unacknowledged. Each call reads the peer setting again through
 * ConfigStore, then reads each peer's mark from INT_HL7_ENTREGAS and the INT_HL7_SAIDA rows above
 * it, so nothing is cached between calls. peers() counts per peer only the events that peer wants,
 * while pending() lists every row above the lowest mark of all peers.
 */
#include "Hl7OutboxStatus.h"

#include "Hl7Peer.h"
#include "db/Connection.h"
#include "services/ConfigStore.h"
#include "services/SystemSettings.h"

namespace corvalis {

Hl7OutboxStatus::Hl7OutboxStatus(Connection &connection)
    : m_c(connection)
{ }

bool Hl7OutboxStatus::enabled()
{
    return ConfigStore(m_c).flag(SystemSettings::Hl7Enabled);
}

QList<Hl7OutboxStatus::Peer> Hl7OutboxStatus::peers()
{
    QList<Peer> list;
    for (const Hl7Peer &configured : Hl7Peer::parse(ConfigStore(m_c).text(SystemSettings::Hl7Peers))) {
        Peer peer;
        peer.key = configured.key();
        const RowSet mark = m_c.select(QStringLiteral("SELECT ID_ULTIMO, DT_ENTREGA, NR_TENTATIVAS, DS_ERRO FROM "
                                                      "INT_HL7_ENTREGAS WHERE DESTINO = ?"),
                                       {peer.key});
        // A peer with no row in INT_HL7_ENTREGAS has acknowledged nothing, so the count starts
        // above 0 and its delivery fields keep their defaults.
        const int last = mark.isEmpty() ? 0 : mark.value(0, 0).toInt();
        if (!mark.isEmpty()) {
            peer.lastDelivery = mark.value(0, 1).toDateTime();
            peer.failures = mark.value(0, 2).toInt();
            peer.error = mark.value(0, 3).toString().trimmed();
        }
        // Grouping by event lets the peer's filter apply without fetching the messages: with A01
        // x5 and A02 x3 above the mark, a peer wanting only A01 gets pending 5.
        const RowSet counts = m_c.select(
            QStringLiteral("SELECT EVENTO, COUNT(*) FROM INT_HL7_SAIDA WHERE ID > ? GROUP BY EVENTO"), {last});
        for (const QVariantList &row : counts.rows()) {
            if (configured.wants(row.at(0).toString().trimmed()))
                peer.pending += row.at(1).toInt();
        }
        list << peer;
    }
    return list;
}

QList<Hl7OutboxStatus::Message> Hl7OutboxStatus::pending(int limit)
{
    const QList<Hl7Peer> configured = Hl7Peer::parse(ConfigStore(m_c).text(SystemSettings::Hl7Peers));
    QList<Message> list;
    if (configured.isEmpty())
        return list;
    // From the peer furthest behind.
    int from = -1;
    for (const Hl7Peer &peer : configured) {
        const int mark
            = m_c.scalar(QStringLiteral("SELECT ID_ULTIMO FROM INT_HL7_ENTREGAS WHERE DESTINO = ?"), {peer.key()})
                  .toInt();
        // The lowest mark wins, so a row any peer still lacks is listed: marks 40 and 25 list from
        // ID 26. Rows of events the lagging peer does not want are listed too.
        from = from < 0 ? mark : qMin(from, mark);
    }
    // The limit is put into the text because FIRST takes it there; qMax keeps it at least 1, so a
    // limit of 0 or less still lists one row.
    const RowSet rows = m_c.select(QStringLiteral("SELECT FIRST %1 ID, CD_CONTROLE, EVENTO, CD_INTERNAMENTO, "
                                                  "DT_REGISTRO FROM INT_HL7_SAIDA WHERE ID > ? ORDER BY ID")
                                       .arg(qMax(1, limit)),
                                   {from});
    for (const QVariantList &row : rows.rows()) {
        Message m;
        m.id = row.at(0).toInt();
        m.controlId = row.at(1).toString().trimmed();
        m.event = row.at(2).toString().trimmed();
        m.admission = row.at(3).toInt();
        m.registered = row.at(4).toDateTime();
        list << m;
    }
    return list;
}

} // namespace corvalis
