// The census over months of generated history, where no figure was worked
// out by hand: every day and every month balances (patients at the start +
// entries - exits = patients at the end), the days add up to their month,
// and the patients in hospital at each day's census moment are exactly the
// occupants the bed map shows at that moment. Each patient-day carries the
// physician, sector, room and bed in force at its moment, as the movement
// look-up answers it.

#include "HistoryGenerator.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include <QTest>

using namespace corvalis;
using corvalis::test::TestDatabase;

namespace {

// QT_ITEM by CD_ITEM of a census procedure's rows.
QHash<int, double> items(const RowSet &rows)
{
    QHash<int, double> byCode;
    for (const QVariantList &row : rows.rows())
        byCode.insert(row.at(0).toInt(), row.at(1).toDouble());
    return byCode;
}

} // namespace

class tst_CensusOnHistory : public QObject
{
    Q_OBJECT
private slots:
    void censusBalancesAndMatchesTheBedMap();
    void patientDaysCarryTheMovementsInForce();
};

void tst_CensusOnHistory::censusBalancesAndMatchesTheBedMap()
{
    TestDatabase db(TestDatabase::Kind::Demo);
    const HistoryGenerator::Summary history
        = HistoryGenerator(db.mainTarget()).generate(0.35, QDateTime(QDate(2026, 6, 1), QTime(0, 0)), 0.8, 7);
    QVERIFY(history.discharges > 50);
    Connection &c = db.connection();
    for (int month : {3, 4}) {
        const QDate first(2026, month, 1);
        const QHash<int, double> m
            = items(c.select(QStringLiteral("SELECT CD_ITEM, QT_ITEM FROM PP_INT_EST_CENSO_MENSAL(?, 2026)"), {month}));
        QVERIFY(m.value(2) > 0 && m.value(6) > 0);
        QCOMPARE(m.value(1) + m.value(2) - m.value(6), m.value(7));
        QCOMPARE(m.value(3) + m.value(4) + m.value(5), m.value(6));
        double patientDays = 0;
        for (QDate day = first; day.month() == month; day = day.addDays(1)) {
            const QHash<int, double> d
                = items(c.select(QStringLiteral("SELECT CD_ITEM, QT_ITEM FROM PP_INT_EST_CENSO_DIARIO(?)"),
                                 {QDateTime(day, QTime(0, 0))}));
            const QString when = day.toString(Qt::ISODate);
            QVERIFY2(d.value(1) + d.value(2) - d.value(6) == d.value(7), qPrintable(when));
            patientDays += d.value(8);
            const int occupants = c.scalar(QStringLiteral("SELECT COUNT(CD_INTERNAMENTO) FROM "
                                                          "PP_INT_GET_MAPA_LEITOS(?)"),
                                           {QDateTime(day, QTime(23, 59, 59, 999))})
                                      .toInt();
            QVERIFY2(occupants == int(d.value(7)),
                     qPrintable(QStringLiteral("%1: %2 occupants on the map, %3 in the census")
                                    .arg(when)
                                    .arg(occupants)
                                    .arg(d.value(7))));
        }
        QCOMPARE(patientDays, m.value(8));
        // The month starts where the day before its first ended.
        const QHash<int, double> eve
            = items(c.select(QStringLiteral("SELECT CD_ITEM, QT_ITEM FROM PP_INT_EST_CENSO_DIARIO(?)"),
                             {QDateTime(first.addDays(-1), QTime(0, 0))}));
        QCOMPARE(m.value(1), eve.value(7));
    }
}

void tst_CensusOnHistory::patientDaysCarryTheMovementsInForce()
{
    TestDatabase db(TestDatabase::Kind::Demo);
    const HistoryGenerator::Summary history
        = HistoryGenerator(db.mainTarget()).generate(0.35, QDateTime(QDate(2026, 6, 1), QTime(0, 0)), 0.8, 11);
    QVERIFY(history.movements > history.admissions);
    Connection &c = db.connection();
    // The moment a patient-day is judged at: the end of its day, or the
    // discharge when that came first.
    const QString moment = QStringLiteral(
        "IIF(I.DT_ALTA IS NOT NULL AND I.DT_ALTA <= DATEADD(MILLISECOND, -1, CAST(DATEADD(DAY, 1, P.DATA) AS "
        "TIMESTAMP)), I.DT_ALTA, DATEADD(MILLISECOND, -1, CAST(DATEADD(DAY, 1, P.DATA) AS TIMESTAMP)))");
    const QString inForce = QStringLiteral("(SELECT %1 FROM PP_INT_GET_MOV_VIGENTE(P.CD_INTERNAMENTO, '%2', %3))");
    const QString sql
        = QStringLiteral("SELECT COUNT(*), "
                         "SUM(IIF(P.CD_MEDICO IS DISTINCT FROM %1 OR P.CD_SETOR IS DISTINCT FROM %2 "
                         "OR P.CD_QUARTO IS DISTINCT FROM %3 OR P.CD_LEITO IS DISTINCT FROM %4 "
                         "OR P.CD_TIPO_APOSENTO IS DISTINCT FROM (SELECT Q.CD_TIPO_QUARTO FROM INT_QUARTO Q "
                         "WHERE Q.CD_QUARTO = P.CD_QUARTO), 1, 0)) "
                         "FROM PP_INT_EST_PACIENTES_DIA_CALC(?, ?) P "
                         "JOIN INT_INTERNAMENTOS I ON I.CD_INTERNAMENTO = P.CD_INTERNAMENTO")
              .arg(inForce.arg(QStringLiteral("VALOR1"), QStringLiteral("M"), moment),
                   inForce.arg(QStringLiteral("VALOR1"), QStringLiteral("S"), moment),
                   inForce.arg(QStringLiteral("VALOR1"), QStringLiteral("L"), moment),
                   inForce.arg(QStringLiteral("VALOR2"), QStringLiteral("L"), moment));
    const RowSet rows
        = c.select(sql, {QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 4, 30), QTime(0, 0))});
    QVERIFY(rows.rows().first().at(0).toInt() > 1000);
    QCOMPARE(rows.rows().first().at(1).toInt(), 0);
}

CORVALIS_TEST_GUILESS_MAIN(tst_CensusOnHistory)
#include "tst_CensusOnHistory.moc"
