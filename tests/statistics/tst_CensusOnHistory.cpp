// The census over months of generated history, where no figure was worked
// out by hand: every day and every month balances (patients at the start +
// entries - exits = patients at the end), the days add up to their month,
// and the patients in hospital at each day's census moment are exactly the
// occupants the bed map shows at that moment.

#include "HistoryGenerator.h"
#include "TestDatabase.h"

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

QTEST_GUILESS_MAIN(tst_CensusOnHistory)
#include "tst_CensusOnHistory.moc"
