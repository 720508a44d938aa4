// Beds and stays: histories a desk can type (moments in the past, another
// desk acting in between) that must never leave two patients in one bed,
// one patient in hospital twice, or a bed held by an admission that left it.
// Each row is a history, the refusal its "!" step must meet, and who holds
// which bed (and who is in hospital) at moments afterwards.

#include "MovementScenario.h"
#include "TestMain.h"

#include "MovementHistoryCheck.h"
#include "db/SchemaScripts.h"
#include "db/SqlScriptSplitter.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

// Replays typed histories through MovementScenario and the stay migration, then checks the
// database with MovementHistoryCheck.
class tst_BedsAndStays : public QObject
{
    Q_OBJECT
private slots:
    void histories_data();
    void histories();
    void theMigrationRebuildsTheStaysOfExistingHistory();
};

void tst_BedsAndStays::histories_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("refusal"); // how the refusal of the "!" step begins
    QTest::addColumn<QStringList>("after"); // "10/1@-250=P1": the bed's occupant; "census@-60=P1,P2"

    // Only a prefix: the message goes on with a moment, so rows are matched with startsWith.
    const QString antesDaMovimentacao
        = QStringLiteral("A data de alta deve ser maior que a data da última movimentação da internação (");
    // The transfer at -180 moved P1 to 20/1. The refused discharge at -240 leaves P1 there at -10,
    // in 10/1 at -200 and gone from 10/1 by -100.
    QTest::newRow("discharge dated before the last transfer")
        << lines({"admit P1 10/1 -300", "transfer P1 20/1 -180", "!discharge P1 -240"}) << antesDaMovimentacao
        << lines({"20/1@-10=P1", "10/1@-200=P1", "10/1@-100=-", "census@-200=P1"});
    QTest::newRow("discharge moved before the last transfer")
        << lines({"admit P1 10/1 -300", "transfer P1 20/1 -180", "discharge P1 -120", "!dischargeAt P1 -240"})
        << antesDaMovimentacao << lines({"20/1@-150=P1", "20/1@-100=-"});
    // P1's discharge at -240 frees 20/1, and P2 takes it at -120. A return at -210 would bring
    // back a history in which P1 holds 20/1 again, so it is refused, and P2 stays the bed's only
    // occupant.
    QTest::newRow("a return would bring a later bed back in force")
        << lines({"admit P1 10/1 -300", "transfer P1 20/1 -180", "oldDischarge P1 -240", "admit P2 20/1 -120",
                  "!return P1 11/1 -210"})
        << QStringLiteral("Este leito não esta disponível") << lines({"20/1@-60=P2", "11/1@-200=-", "census@-60=P2"});
    QTest::newRow("admission typed inside the patient's earlier stay")
        << lines({"admit P1 10/1 -300", "discharge P1 -60", "!admit P1 11/1 -200"})
        << QStringLiteral("Este cliente possui outra internação neste período, por favor verifique!")
        << lines({"11/1@-100=-", "census@-100=P1"});
    // P1's stay at -20 is cancelled at the same minute, so P2, admitted at -60, must still be seen
    // in 10/1 at -19 and -10, and P3 is refused.
    QTest::newRow("a later stay cancelled in its first minute hides nobody")
        << lines({"admit P1 10/1 -20", "cancel P1 -20", "admit P2 10/1 -60", "!admit P3 10/1 -10"})
        << QStringLiteral("Este leito encontra-se OCUPADO, escolha outro!")
        << lines({"10/1@-10=P2", "10/1@-19=P2", "census@-5=P2"});
    // The return at -100 is later than the cancellation's moment -150, so the cancellation is
    // refused and P1 holds 10/1 again at -50.
    QTest::newRow("cancellation dated before the latest return")
        << lines({"admit P1 10/1 -300", "discharge P1 -200", "return P1 10/1 -100", "!cancel P1 -150"})
        << QStringLiteral("Esta internação possui movimentação em")
        << lines({"10/1@-50=P1", "10/1@-150=-", "census@-50=P1"});
    // The only row without a "!" step: refused stays empty, and every string starts with the empty
    // prefix. "census@-150=" expects nobody in hospital between P1's discharge and return.
    QTest::newRow("a returned patient is home between the discharge and the return")
        << lines({"admit P1 10/1 -300", "discharge P1 -200", "admit P2 10/1 -180", "discharge P2 -160",
                  "return P1 11/1 -100"})
        << QString() << lines({"census@-150=", "10/1@-150=-", "census@-50=P1", "11/1@-50=P1", "10/1@-170=P2"});
    QTest::newRow("transfer into a room of another sector keeping the sector")
        << lines({"admit P1 10/1 -300", "!keepSector P1 20/1 -60"})
        << QStringLiteral("Este quarto não pertence ao setor informado, escolha outro")
        << lines({"10/1@-10=P1", "20/1@-10=-"});
}

void tst_BedsAndStays::histories()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, refusal);
    QFETCH(QStringList, after);
    TestDatabase db;
    Hospital h(db);
    MovementScenario scenario(h, db);
    QString refused;
    try {
        refused = scenario.run(steps);
    } catch (const std::runtime_error &e) {
        QFAIL(e.what());
    }
    QVERIFY2(refused.startsWith(refusal), qPrintable(refused));
    for (const QString &expected : after) {
        const QString place = expected.section(u'@', 0, 0);
        // Example: "10/1@-250=P1" gives place "10/1", minutes = -(-250) = 250 and who "P1".
        const int minutes = -expected.section(u'@', 1).section(u'=', 0, 0).toInt();
        const QString who = expected.section(u'=', 1);
        // The census joins its codes with commas, so several patients are written as "P1,P2"; a
        // bed place splits into room 10 and bed 1.
        const QString found = place == u"census"
            ? scenario.census(minutes).join(u',')
            : scenario.occupant(place.section(u'/', 0, 0).toInt(), place.section(u'/', 1).toInt(), minutes);
        QVERIFY2(found == who, qPrintable(QStringLiteral("%1: found \"%2\"").arg(expected, found)));
    }
    // Empty when no bed holds two patients, no patient is in twice and no bed is held after its
    // stay left it; otherwise the text describes the break.
    const QString broken = MovementHistoryCheck(h.c).historyHolds();
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}

// A database written before the record of stays existed gets it from its
// admissions' rows, as the operations would have written it.
void tst_BedsAndStays::theMigrationRebuildsTheStaysOfExistingHistory()
{
    TestDatabase db;
    Hospital h(db);
    MovementScenario scenario(h, db);
    try {
        // Covers transfer, discharge, return, cancel and start, so the stays written by every kind
        // of step are checked against the migration.
        scenario.run(lines({"admit P1 10/1 -3000", "transfer P1 20/1 -2500", "discharge P1 -2000",
                            "return P1 11/1 -1900", "admit P2 10/1 -1800", "discharge P1 -1000", "admit P3 11/1 -900",
                            "cancel P3 -850", "admit P4 10/2 -800", "transfer P4 11/1 -700", "start P4 -850"}));
    } catch (const std::runtime_error &e) {
        QFAIL(e.what());
    }
    const RowSet written = h.c.select(QStringLiteral("SELECT * FROM INT_INTERNAMENTOS_ESTADIA ORDER BY 1, 2"));
    // At least six stay rows must exist, or the comparison below would prove little.
    QVERIFY(written.size() >= 6);
    h.c.execute(QStringLiteral("DELETE FROM INT_INTERNAMENTOS_ESTADIA"));
    QString migration;
    const SchemaScripts scripts = SchemaScripts::mainDatabase();
    // If several migrations match the name, the last one in the list is the one used.
    for (const SchemaScripts::Migration &m : scripts.migrations())
        if (m.fileName.contains(u"estadias_existentes"))
            migration = m.text;
    QVERIFY(!migration.isEmpty());
    // The migration script is split into single statements, and each is run as a definition
    // statement.
    for (const QString &statement : SqlScriptSplitter::split(migration))
        h.c.executeDefinition(statement);
    // The rebuilt rows must equal, row by row in the same order, those the operations wrote
    // themselves.
    QCOMPARE(h.c.select(QStringLiteral("SELECT * FROM INT_INTERNAMENTOS_ESTADIA ORDER BY 1, 2")).rows(),
             written.rows());
    const QString broken = MovementHistoryCheck(h.c).historyHolds();
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}

CORVALIS_TEST_GUILESS_MAIN(tst_BedsAndStays)
#include "tst_BedsAndStays.moc"
