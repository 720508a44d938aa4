// The sender removes from the outbox what every peer acknowledged long
// enough ago, and nothing a peer still waits for, however old.

#include "TestDatabase.h"
#include "TestMain.h"

#include "Hl7Sender.h"
#include "services/ConfigStore.h"
#include "services/SystemSettings.h"

#include <QTest>

using namespace corvalis;
using corvalis::test::TestDatabase;

namespace {

// Fixed moment passed to every purgeDelivered call and used to date each message, so the ages in
// days do not depend on the clock the test runs under.
const QDateTime Now(QDate(2026, 12, 16), QTime(6, 30));

// Writes outbox row `id` for admission 1 with event A01, recorded `daysOld` days before Now; the
// control code is the id zero-padded to ten digits, e.g. 7 gives "CV0000000007".
void message(Connection &c, int id, int daysOld)
{
    c.execute(QStringLiteral("INSERT INTO INT_HL7_SAIDA (ID, CD_INTERNAMENTO, EVENTO, CD_CONTROLE, MENSAGEM, "
                             "DT_REGISTRO) VALUES (?, 1, 'A01', ?, 'MSH|^~\\&|', ?)"),
              {id, QStringLiteral("CV%1").arg(id, 10, 10, QLatin1Char('0')), Now.addDays(-daysOld)});
}

// Records that `peer` has acknowledged up to `id`; UPDATE OR INSERT ... MATCHING keeps one row per
// DESTINO, so marking a peer again replaces its last id instead of adding a row.
void mark(Connection &c, const QString &peer, int id)
{
    c.execute(QStringLiteral("UPDATE OR INSERT INTO INT_HL7_ENTREGAS (DESTINO, ID_ULTIMO) VALUES (?, ?) "
                             "MATCHING (DESTINO)"),
              {peer, id});
}

// The ids still in the outbox, ascending, so they compare directly with the sorted `left` lists of
// the data table.
QList<int> remaining(Connection &c)
{
    QList<int> ids;
    const RowSet rows = c.select(QStringLiteral("SELECT ID FROM INT_HL7_SAIDA ORDER BY ID"));
    for (qsizetype i = 0; i < rows.size(); ++i)
        ids << rows.value(i, 0).toInt();
    return ids;
}

} // namespace

// Each test builds its own TestDatabase, so every data row starts from an empty outbox.
class tst_Hl7Purge : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::prepareEnvironment(); }
    void deliveredAndOldGoesTheRestStays_data();
    void deliveredAndOldGoesTheRestStays();
    void aRunRemovesAtMostItsLimitOldestFirst();
};

// With the default 90 days, messages 1, 2, 3 and 6 (400, 120, 91, 200 days) are old enough and 4,
// 5 (89, 10) are not; 30 days frees all but 5, and 365 frees only 1. Delivery then narrows this:
// with peers at 6 and 3 the lower mark holds, so 6 stays although old and 4, 5, 6 are left.
void tst_Hl7Purge::deliveredAndOldGoesTheRestStays_data()
{
    // Messages 1-6, recorded these many days ago: 400, 120, 91, 89, 10, 200
    // (6 is the newest by number, written late by a clock set back: its age
    // is what counts, not its place).
    QTest::addColumn<QString>("keepDays"); // as stored; empty: unset
    QTest::addColumn<QString>("peers");
    QTest::addColumn<QList<int>>("marks"); // of the peers, in their order; -1: no mark yet
    QTest::addColumn<QList<int>>("left");
    // One peer per line; its first field is the key the acknowledgement rows use, as `keys` lists
    // them in the same order.
    const QString one = QStringLiteral("lab:2575 * UTF-8");
    const QString two = QStringLiteral("lab:2575 * UTF-8\nfarmacia:2576 A01 UTF-8");
    QTest::newRow("unset: 90 days, all delivered") << "" << one << QList<int> {6} << QList<int> {4, 5};
    QTest::newRow("0 reads as 90") << "0" << one << QList<int> {6} << QList<int> {4, 5};
    QTest::newRow("not a number reads as 90") << "x" << one << QList<int> {6} << QList<int> {4, 5};
    QTest::newRow("30 days") << "30" << one << QList<int> {6} << QList<int> {5};
    QTest::newRow("365 days") << "365" << one << QList<int> {6} << QList<int> {2, 3, 4, 5, 6};
    QTest::newRow("delivered up to 2: old undelivered stay") << "" << one << QList<int> {2} << QList<int> {3, 4, 5, 6};
    QTest::newRow("nothing delivered") << "" << one << QList<int> {0} << QList<int> {1, 2, 3, 4, 5, 6};
    QTest::newRow("two peers: the one behind holds") << "" << two << QList<int> {6, 3} << QList<int> {4, 5, 6};
    QTest::newRow("two peers: one never reached") << "" << two << QList<int> {6, -1} << QList<int> {1, 2, 3, 4, 5, 6};
    QTest::newRow("no peer configured") << "" << QString() << QList<int> {} << QList<int> {1, 2, 3, 4, 5, 6};
}

void tst_Hl7Purge::deliveredAndOldGoesTheRestStays()
{
    QFETCH(QString, keepDays);
    QFETCH(QString, peers);
    QFETCH(QList<int>, marks);
    QFETCH(QList<int>, left);
    TestDatabase db;
    Connection &c = db.connection();
    ConfigStore config(c);
    config.setFlag(SystemSettings::Hl7Enabled, true);
    config.set(SystemSettings::Hl7Peers, peers);
    if (!keepDays.isEmpty())
        config.set(SystemSettings::Hl7KeepDeliveredDays, keepDays);
    const QList<int> ages = {400, 120, 91, 89, 10, 200};
    for (int i = 0; i < ages.size(); ++i)
        message(c, i + 1, ages.at(i));
    const QStringList keys = {QStringLiteral("lab:2575"), QStringLiteral("farmacia:2576")};
    // A -1 mark writes no row, so that peer has never acknowledged anything and nothing may go.
    for (int i = 0; i < marks.size(); ++i)
        if (marks.at(i) >= 0)
            mark(c, keys.at(i), marks.at(i));

    Hl7Sender sender(c);
    const int removed = sender.purgeDelivered(Now);
    QCOMPARE(remaining(c), left);
    // Every message is either removed or left, so the count returned must be the six written minus
    // those remaining.
    QCOMPARE(removed, ages.size() - int(left.size()));
    // A second run finds nothing more.
    QCOMPARE(sender.purgeDelivered(Now), 0);
}

void tst_Hl7Purge::aRunRemovesAtMostItsLimitOldestFirst()
{
    TestDatabase db;
    Connection &c = db.connection();
    ConfigStore config(c);
    // Hl7Enabled is not set here, and the test still expects the purge to remove messages.
    config.set(SystemSettings::Hl7Peers, QStringLiteral("lab:2575 * UTF-8"));
    for (int id = 1; id <= 7; ++id)
        message(c, id, 100);
    mark(c, QStringLiteral("lab:2575"), 7);
    Hl7Sender sender(c);
    // All seven messages share one age, so the test expects the lowest ids to go first: 3, then 3,
    // then the last 1.
    QCOMPARE(sender.purgeDelivered(Now, 3), 3);
    QCOMPARE(remaining(c), (QList<int> {4, 5, 6, 7}));
    QCOMPARE(sender.purgeDelivered(Now, 3), 3);
    QCOMPARE(sender.purgeDelivered(Now, 3), 1);
    QCOMPARE(remaining(c), QList<int> {});
}

CORVALIS_TEST_MAIN(tst_Hl7Purge)
#include "tst_Hl7Purge.moc"
