// Delivery to a real peer on loopback that this project did not write (the
// python3-hl7 library's MLLP server, started and stopped by PID): the
// messages of a day of movements arrive in order and parse there; a peer
// that crashes, and a sender killed mid-send, lose nothing, and whatever
// arrives twice arrives with the same control id and the same text.

#include "MovementScenario.h"
#include "TestMain.h"

#include "Hl7SenderThread.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTest>

#include <csignal>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// The three lists run in parallel: index i of each describes the same INT_HL7_SAIDA row, in ID
// order.
struct Outbox
{
    QStringList ids;
    QStringList events;
    QStringList texts;
};

// Control ids and events are trimmed so that padded column values compare equal to the peer's ids.
// Message texts are kept as stored, because deliveredExactly compares them character by character.
Outbox outbox(Connection &c)
{
    Outbox o;
    const RowSet rows = c.select(QStringLiteral("SELECT CD_CONTROLE, EVENTO, MENSAGEM FROM INT_HL7_SAIDA ORDER BY ID"));
    for (const QVariantList &row : rows.rows()) {
        o.ids << row.at(0).toString().trimmed();
        o.events << row.at(1).toString().trimmed();
        o.texts << row.at(2).toString();
    }
    return o;
}

int freePort()
{
    QTcpServer probe;
    // Port 0 lets the system choose a free loopback port. The probe stops listening when it goes
    // out of scope, which leaves the number for the peer to bind.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The peer process and what it received.
class Peer
{
public:
    // The peer writes one JSON line per received message to received.jsonl in the test directory,
    // and signals that it is listening by creating the same path plus ".ready".
    Peer(const QString &dir, int port)
        : m_out(QDir(dir).filePath(QStringLiteral("received.jsonl")))
        , m_port(port)
    { }
    ~Peer() { stop(); }

    // Returns false if the process has not started within 10 s, or if the ready marker has not
    // appeared within 20 s. Extra options are passed to the script after the port and the output
    // path.
    bool start(const QStringList &options = {})
    {
        // A marker left from an earlier start must go first; otherwise a restart would see the old
        // marker and return before the new peer listens.
        QFile::remove(m_out + QStringLiteral(".ready"));
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process->start(QStringLiteral("/usr/bin/python3"),
                         QStringList {QDir(qEnvironmentVariable("CORVALIS_SOURCE_DIR"))
                                          .filePath(QStringLiteral("tests/interfaces-core/mllp_peer.py")),
                                      QString::number(m_port), m_out}
                             + options);
        if (!m_process->waitForStarted(10000))
            return false;
        return QTest::qWaitFor([&] { return QFile::exists(m_out + QStringLiteral(".ready")); }, 20000);
    }
    void stop()
    {
        if (m_process && m_process->state() != QProcess::NotRunning) {
            ::kill(pid_t(m_process->processId()), SIGKILL);
            m_process->waitForFinished(10000);
        }
    }
    // Returns true when no process was ever started.
    bool waitExited(int ms) { return !m_process || m_process->waitForFinished(ms); }

    // Rereads the whole file on every call, so polling loops see new arrivals. A missing file
    // yields an empty list, which lets waits begin before the first message; blank lines are
    // skipped.
    QList<QJsonObject> received() const
    {
        QList<QJsonObject> list;
        QFile f(m_out);
        if (!f.open(QIODevice::ReadOnly))
            return list;
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (!line.trimmed().isEmpty())
                list << QJsonDocument::fromJson(line).object();
        }
        return list;
    }
    // Control ids in arrival order, with repeats kept, so a message delivered twice appears twice.
    QStringList ids() const
    {
        QStringList list;
        for (const QJsonObject &o : received())
            list << o.value(QStringLiteral("id")).toString();
        return list;
    }

private:
    QString m_out;
    int m_port;
    std::unique_ptr<QProcess> m_process;
};

// corvalis-admin hl7-send on the test's database.
std::unique_ptr<QProcess> startSender(TestDatabase &db, const QStringList &options)
{
    // The sender is not waited for here; callers either wait for it to finish (--once) or let it
    // run as a service and stop it with a signal. Its standard output is discarded, and its errors
    // are shown with the test's.
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->setStandardOutputFile(QProcess::nullDevice());
    p->start(QDir(qEnvironmentVariable("CORVALIS_BINARY_DIR")).filePath(QStringLiteral("src/admin/corvalis-admin")),
             QStringList {QStringLiteral("hl7-send"), db.mainTarget().path} + options);
    return p;
}

// Every message of the outbox arrived, first arrivals in outbox order, and
// whatever arrived again is the same message under the same control id.
QString deliveredExactly(const Outbox &o, const QList<QJsonObject> &received)
{
    // Returns an empty string on success, otherwise a description of the first mismatch. With
    // outbox A B C, arrivals A B B C pass, because the repeat of B matches B's text and the first
    // arrivals read A B C. Arrivals A C B fail the order check.
    QStringList firstArrivals;
    for (const QJsonObject &r : received) {
        const QString id = r.value(QStringLiteral("id")).toString();
        const qsizetype at = o.ids.indexOf(id);
        if (at < 0)
            return QStringLiteral("unknown control id %1").arg(id);
        // The peer's library gives the segments back joined by CR; whether a
        // last CR follows depends on its version.
        QString raw = r.value(QStringLiteral("raw")).toString();
        // The outbox texts end with CR, so the peer's text is completed to the same ending before
        // comparing.
        if (!raw.endsWith(u'\r'))
            raw += u'\r';
        if (raw != o.texts.at(at))
            return QStringLiteral("%1 arrived as\n%2\ninstead of\n%3").arg(id, raw, o.texts.at(at));
        if (!firstArrivals.contains(id))
            firstArrivals << id;
    }
    // This single comparison demands both that every outbox message arrived and that first
    // arrivals keep outbox order.
    if (firstArrivals != o.ids)
        return QStringLiteral("arrived %1, outbox %2").arg(firstArrivals.join(u' '), o.ids.join(u' '));
    return {};
}

// Twelve movements for four patients; the outbox events they produce are asserted in
// aDayArrivesInOrderAndParses.
const QStringList day
    = lines({"admit P1 10/1 -900", "admit P2 10/2 -850", "admit P3 20/1 -800", "transfer P1 11/1 -700",
             "discharge P2 -650", "return P2 10/2 -600", "physician P3", "death P3 -500", "cancel P1 -400",
             "admit P4 20/1 -300", "discharge P4 -200", "dischargeAt P4 -150"});

} // namespace

class tst_Hl7Delivery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void aDayArrivesInOrderAndParses();
    void thePeerCrashesMidStream();
    void theSenderIsKilledMidSend();
    void theProgramsThreadDelivers();
};

void tst_Hl7Delivery::initTestCase()
{
    // The environment is prepared once, before any test creates its database.
    TestDatabase::prepareEnvironment();
    // Never skipped: a machine without the peer fails here, and
    // scripts/install-deps.sh installs it (python3, python3-hl7).
    QVERIFY2(QFile::exists(QStringLiteral("/usr/bin/python3")),
             "python3 is missing: scripts/install-deps.sh installs it");
    QProcess probe;
    // Importing hl7.mllp proves that the library the peer script needs is installed, not just the
    // interpreter.
    probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import hl7.mllp")});
    QVERIFY(probe.waitForFinished(30000));
    QVERIFY2(probe.exitCode() == 0, "python3-hl7 is missing: scripts/install-deps.sh installs it");
}

void tst_Hl7Delivery::aDayArrivesInOrderAndParses()
{
    TestDatabase db;
    Hospital h(db);
    const int port = freePort();
    // Both settings are written before the scenario runs, so the movements are recorded with HL7
    // active and the peer's port as destination.
    h.config(QStringLiteral("FL_HL7_ATIVO"), QStringLiteral("T"));
    h.config(QStringLiteral("FL_HL7_DESTINOS"), QStringLiteral("127.0.0.1:%1").arg(port));
    // The CRM set here is what PV1-7 carries below.
    h.c.execute(QStringLiteral("UPDATE MEDICOS SET CRM = '4321' WHERE COD = ?"), {h.medico});
    MovementScenario scenario(h, db);
    // P1 with every identifier the peers read.
    h.c.execute(QStringLiteral("UPDATE CLIENTES SET PRONTUARIO = '7001', CPF_CLI = '111.222.333-96', SEXO = 'M', "
                               "MAE = 'JOANA D''ARC | SILVA' WHERE REGISTRO = ?"),
                {scenario.patient(QStringLiteral("P1"))});
    // This membership number is the third identifier expected in PID-3, tagged SUS^HC.
    h.c.execute(QStringLiteral("INSERT INTO INT_CONVENIOS_CLIENTE (CD_CLIENTE, CD_CONVENIO, MATRICULA) "
                               "VALUES (?, 1, '898001234567890')"),
                {scenario.patient(QStringLiteral("P1"))});
    scenario.run(day);
    const Outbox o = outbox(h.c);
    // One event per movement of the day, in movement order: admit gives A01, transfer A02,
    // discharge and death A03, return A13, physician and dischargeAt A08, cancel A11.
    QCOMPARE(o.events.join(u' '), QStringLiteral("A01 A01 A01 A02 A03 A13 A08 A03 A11 A01 A03 A08"));

    Peer peer(db.dir(), port);
    QVERIFY(peer.start());
    // With --once, the sender delivers what is pending and exits; exit code 0 is required.
    auto once = startSender(db, {QStringLiteral("--once")});
    QVERIFY(once->waitForFinished(120000));
    QCOMPARE(once->exitCode(), 0);

    const QList<QJsonObject> received = peer.received();
    // On an undisturbed run no message may repeat, so the ids must equal the outbox exactly.
    QCOMPARE(peer.ids(), o.ids);
    QCOMPARE(deliveredExactly(o, received), QString());
    QStringList events;
    for (const QJsonObject &r : received)
        events << r.value(QStringLiteral("event")).toString();
    QCOMPARE(events, o.events);

    // What the peer's parser read in the first admission (P1 into 10/1).
    const QJsonObject a01 = received.first();
    QCOMPARE(a01.value(QStringLiteral("charset")).toString(), QStringLiteral("UNICODE UTF-8"));
    const QString name = h.c.scalar(QStringLiteral("SELECT C.NOME FROM INT_INTERNAMENTOS I JOIN CLIENTES C ON "
                                                   "C.REGISTRO = I.CD_PACIENTE WHERE I.CD_INTERNAMENTO = ?"),
                                    {scenario.admission(QStringLiteral("P1"))})
                             .toString();
    QCOMPARE(a01.value(QStringLiteral("pid5")).toString(), QString(name + QStringLiteral("^^^^^^L")));
    // The CPF arrives without its dots and dash, and each identifier is a separate repetition
    // joined by '~'.
    QCOMPARE(a01.value(QStringLiteral("pid3")).toString(),
             QStringLiteral("7001^^^CORVALIS^MR~11122233396^^^BRA^NNBRA~898001234567890^^^SUS^HC"));
    // The doubled quote in the SQL stores a single quote. The pipe in the mother's name must reach
    // the peer escaped as \F\, since a bare pipe would split the field.
    QCOMPARE(a01.value(QStringLiteral("pid6")).toString(), QStringLiteral("JOANA D'ARC \\F\\ SILVA"));
    QCOMPARE(a01.value(QStringLiteral("pid7")).toString(), QStringLiteral("19800517"));
    QCOMPARE(a01.value(QStringLiteral("pid8")).toString(), QStringLiteral("M"));
    // Sector, room and bed, here room 10 bed 1 from "admit P1 10/1".
    QCOMPARE(a01.value(QStringLiteral("pv1_3")).toString(), QStringLiteral("%1^10^1").arg(h.setor));
    QCOMPARE(a01.value(QStringLiteral("pv1_7")).toString(), QStringLiteral("4321^Dr. Álvaro D'Ávila^^^^^^^CRM"));
    // Reads a moment column of a patient's admission and formats it as yyyyMMddHHmmss, the form
    // the PV1 timestamps are compared in.
    const auto moment = [&](const char *column, const char *patient) {
        return h.c
            .scalar(
                QStringLiteral("SELECT %1 FROM INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ?").arg(QLatin1String(column)),
                {scenario.admission(QString::fromLatin1(patient))})
            .toDateTime()
            .toString(QStringLiteral("yyyyMMddHHmmss"));
    };
    QCOMPARE(a01.value(QStringLiteral("pv1_44")).toString(), moment("DT_INTERNACAO", "P1"));
    // The transfer names the new room; the death its indicator.
    QCOMPARE(received.at(3).value(QStringLiteral("pv1_3")).toString(), QStringLiteral("%1^11^1").arg(h.setor));
    QCOMPARE(received.at(7).value(QStringLiteral("pid30")).toString(), QStringLiteral("Y"));
    QCOMPARE(received.at(7).value(QStringLiteral("pv1_45")).toString(), moment("DT_ALTA", "P3"));

    // Nothing is pending, so nothing goes again.
    auto again = startSender(db, {QStringLiteral("--once")});
    QVERIFY(again->waitForFinished(120000));
    QCOMPARE(again->exitCode(), 0);
    QCOMPARE(peer.received().size(), o.ids.size());
}

void tst_Hl7Delivery::thePeerCrashesMidStream()
{
    TestDatabase db;
    Hospital h(db);
    const int port = freePort();
    h.config(QStringLiteral("FL_HL7_ATIVO"), QStringLiteral("T"));
    h.config(QStringLiteral("FL_HL7_DESTINOS"), QStringLiteral("127.0.0.1:%1").arg(port));
    MovementScenario scenario(h, db);
    scenario.run(day);
    const Outbox o = outbox(h.c);

    // The peer records the 5th message and dies before acknowledging it.
    Peer peer(db.dir(), port);
    // With --die-after 5, the peer records the fifth message and exits without acknowledging it,
    // so the sender must send that message again.
    QVERIFY(peer.start({QStringLiteral("--die-after"), QStringLiteral("5")}));
    auto service = startSender(db, {});
    QVERIFY(service->waitForStarted(10000));
    // The sender runs as a service with no --once, so it is still running when the peer exits.
    QVERIFY(peer.waitExited(120000));
    QCOMPARE(peer.ids().size(), 5);
    // The service keeps trying while the peer is down; then it comes back.
    QTest::qWait(1500);
    QVERIFY(peer.start());
    // The total is the outbox size plus one, because the unacknowledged fifth message arrives
    // twice. The peer's ids are shown if the wait times out.
    QVERIFY2(QTest::qWaitFor([&] { return peer.received().size() >= o.ids.size() + 1; }, 120000),
             qPrintable(peer.ids().join(u' ')));
    // A movement written while the service runs follows.
    scenario.run(lines({"admit P9 10/1 -100"}));
    const Outbox after = outbox(h.c);
    QVERIFY(QTest::qWaitFor([&] { return peer.received().size() >= after.ids.size() + 1; }, 120000));
    ::kill(pid_t(service->processId()), SIGTERM);
    QVERIFY(service->waitForFinished(30000));
    QCOMPARE(service->exitStatus(), QProcess::NormalExit);

    const QStringList ids = peer.ids();
    QCOMPARE(ids.size(), after.ids.size() + 1);
    // Index 4 is the fifth outbox message, the one the dead peer never acknowledged.
    QCOMPARE(ids.count(o.ids.at(4)), 2); // the one never acknowledged, again
    QCOMPARE(deliveredExactly(after, peer.received()), QString());
}

void tst_Hl7Delivery::theSenderIsKilledMidSend()
{
    TestDatabase db;
    Hospital h(db);
    const int port = freePort();
    h.config(QStringLiteral("FL_HL7_ATIVO"), QStringLiteral("T"));
    h.config(QStringLiteral("FL_HL7_DESTINOS"), QStringLiteral("127.0.0.1:%1").arg(port));
    MovementScenario scenario(h, db);
    scenario.run(day);
    const Outbox o = outbox(h.c);

    // A slow peer: the sender is killed while it waits for an answer.
    Peer peer(db.dir(), port);
    // The delay slows the peer's answers, making it likely that the sender is killed while waiting
    // for one.
    QVERIFY(peer.start({QStringLiteral("--delay"), QStringLiteral("0.4")}));
    auto first = startSender(db, {});
    // SIGKILL after at least four arrivals leaves the sender no chance to record its progress for
    // the message in flight.
    QVERIFY(QTest::qWaitFor([&] { return peer.received().size() >= 4; }, 120000));
    ::kill(pid_t(first->processId()), SIGKILL);
    QVERIFY(first->waitForFinished(30000));
    const qsizetype beforeRestart = peer.received().size();
    // Fewer arrivals than outbox rows proves that the kill came before the whole day was
    // delivered.
    QVERIFY(beforeRestart < o.ids.size());

    auto second = startSender(db, {});
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     const QStringList ids = peer.ids();
                     // Both conditions are needed: a repeat could make the count reach the outbox
                     // size before the last message has arrived.
                     return ids.size() >= o.ids.size() && ids.contains(o.ids.constLast());
                 },
                 120000),
             qPrintable(peer.ids().join(u' ')));
    ::kill(pid_t(second->processId()), SIGTERM);
    QVERIFY(second->waitForFinished(30000));

    // At most the message in flight arrived twice, with its own control id.
    const QStringList ids = peer.ids();
    // At most one repeat is allowed, the message that was in flight at the kill; deliveredExactly
    // checks that a repeat has the same text and id.
    QVERIFY2(ids.size() <= o.ids.size() + 1, qPrintable(ids.join(u' ')));
    QCOMPARE(deliveredExactly(o, peer.received()), QString());
}

void tst_Hl7Delivery::theProgramsThreadDelivers()
{
    TestDatabase db;
    Hospital h(db);
    const int port = freePort();
    h.config(QStringLiteral("FL_HL7_ATIVO"), QStringLiteral("T"));
    // Only the first admission's event goes to this peer.
    h.config(QStringLiteral("FL_HL7_DESTINOS"), QStringLiteral("127.0.0.1:%1 A01,A03").arg(port));
    MovementScenario scenario(h, db);
    scenario.run(lines({"admit P1 10/1 -300", "transfer P1 20/1 -200", "discharge P1 -100"}));
    const Outbox o = outbox(h.c);
    QCOMPARE(o.events.join(u' '), QStringLiteral("A01 A02 A03"));

    Peer peer(db.dir(), port);
    QVERIFY(peer.start());
    {
        Hl7SenderThread thread(db.mainTarget());
        thread.start();
        // Two arrivals are awaited: P1's A01 and A03.
        QVERIFY(QTest::qWaitFor([&] { return peer.received().size() >= 2; }, 60000));
        // A movement while it runs.
        scenario.run(lines({"admit P2 10/2 -50"}));
        // The third arrival is the A01 of P2, written while the thread was running.
        QVERIFY(QTest::qWaitFor([&] { return peer.received().size() >= 3; }, 60000));
    }
    const Outbox after = outbox(h.c);
    // Outbox indices 0, 2 and 3 are P1's admission, P1's discharge and P2's admission; index 1,
    // the A02, must be absent.
    QCOMPARE(peer.ids(), (QStringList {after.ids.at(0), after.ids.at(2), after.ids.at(3)}));
    // 4 matches the four outbox rows written by then, including the A02 that the filter kept from
    // this peer.
    QCOMPARE(h.count("SELECT ID_ULTIMO FROM INT_HL7_ENTREGAS"), 4);
}

CORVALIS_TEST_GUILESS_MAIN(tst_Hl7Delivery)
#include "tst_Hl7Delivery.moc"
