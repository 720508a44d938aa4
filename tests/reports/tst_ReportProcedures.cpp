// The procedures the reports read, on hand-computed fixtures: age bands,
// the daily rates of a stay and the consumption of an admission.

#include "Fixtures.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include "db/Connection.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

// Checks the stored procedures the reports read against small fixtures whose results are worked
// out by hand. A fresh TestDatabase is made in init and dropped in cleanup, so each test function
// and each data row starts empty. Fixtures then writes rooms, patients, admissions, moves and
// discharges, and the procedure's rows are compared field by field. The environment is prepared
// once for the class in initTestCase.
class tst_ReportProcedures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestDatabase::prepareEnvironment(); }
    void init() { m_db = std::make_unique<TestDatabase>(); }
    void cleanup() { m_db.reset(); }

    // The band of the age at admission, at every limit.
    void ageBands_data()
    {
        QTest::addColumn<int>("years");
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("name");
        QTest::newRow("newborn") << 0 << 1 << "De 0 a 6 anos.";
        QTest::newRow("6") << 6 << 1 << "De 0 a 6 anos.";
        QTest::newRow("7") << 7 << 2 << "De 7 a 14 anos.";
        QTest::newRow("14") << 14 << 2 << "De 7 a 14 anos.";
        QTest::newRow("15") << 15 << 3 << "De 15 a 23 anos.";
        QTest::newRow("23") << 23 << 3 << "De 15 a 23 anos.";
        QTest::newRow("24") << 24 << 4 << "De 24 a 65 anos.";
        QTest::newRow("65") << 65 << 4 << "De 24 a 65 anos.";
        QTest::newRow("66") << 66 << 5 << "Acima de 65 anos.";
    }
    void ageBands()
    {
        QFETCH(int, years);
        QFETCH(int, band);
        QFETCH(QString, name);
        Fixtures f(m_db->connection());
        // The birth date is this date minus the given years, so for example 23 gives 15/06/2002:
        // age 23, band 3.
        const QDateTime admitted(QDate(2025, 6, 15), QTime(10, 0));
        // Born on the admission's day: the birthday makes the age exact.
        f.admit(f.room(1, 0, 1), 1, admitted, f.patient(QStringLiteral("P"), admitted.date().addYears(-years)));
        const RowSet rows = m_db->connection().select(
            QStringLiteral("SELECT IDADE, FAIXA_ETARIA, NM_FAIXA_ETARIA FROM PP_INT_REL_FAIXA_ETARIA(?, ?)"),
            {QDateTime(QDate(2025, 6, 1), QTime(0, 0)), QDateTime(QDate(2025, 6, 15), QTime(0, 0))});
        QCOMPARE(rows.size(), 1); // an end given as a date covers that day
        QCOMPARE(rows.value(0, 0).toInt(), years);
        QCOMPARE(rows.value(0, 1).toInt(), band);
        QCOMPARE(rows.value(0, 2).toString(), name);
    }

    // One daily rate per patient-day, at the rate of the room type in force
    // at the day's end; a stay of a single day is one.
    void dailyRates_data()
    {
        QTest::addColumn<QDateTime>("admitted");
        QTest::addColumn<QDateTime>("discharged");
        QTest::addColumn<QStringList>("days"); // "dd/MM value"
        // Same day: 10/03 08:00 to 18:00 yields only 10/03 at 100. Two nights: admitted 10/03
        // 08:00, moved 11/03 12:00, discharged 12/03 09:00. That charges 10/03 at the ward's 100
        // and 11/03 at the apartment's 250, and nothing for the discharge day.
        const QDate d(2025, 3, 10);
        QTest::newRow("same day") << QDateTime(d, QTime(8, 0)) << QDateTime(d, QTime(18, 0))
                                  << QStringList {QStringLiteral("10/03 100")};
        QTest::newRow("two nights, moved to the second room on the second day")
            << QDateTime(d, QTime(8, 0)) << QDateTime(d.addDays(2), QTime(9, 0))
            << QStringList {QStringLiteral("10/03 100"), QStringLiteral("11/03 250")};
    }
    void dailyRates()
    {
        QFETCH(QDateTime, admitted);
        QFETCH(QDateTime, discharged);
        QFETCH(QStringList, days);
        Connection &c = m_db->connection();
        Fixtures f(c);
        const int ward = f.room(10, 0, 1);
        const int apartment = f.room(20, 0, 1);
        const int admission = f.admit(ward, 1, admitted);
        f.move(admission, 'L', apartment, 1, QDateTime(admitted.date().addDays(1), QTime(12, 0)));
        f.discharge(admission, discharged);
        // Rates are stored per room type for insurer 1, looked up through each room, and read by
        // the procedure when it is queried.
        for (const auto &[room, rate] : {std::pair {ward, 100}, std::pair {apartment, 250}}) {
            c.execute(QStringLiteral("INSERT INTO INT_TIPO_QUARTO_DIARIA (CD_TIPO_QUARTO, CD_CONVENIO, VL_DIARIA) "
                                     "SELECT CD_TIPO_QUARTO, 1, ? FROM INT_QUARTO WHERE CD_QUARTO = ?"),
                      {rate, room});
        }
        const RowSet rows = c.select(
            QStringLiteral("SELECT DT_MOVIMENTO, VL_DIARIA FROM PP_INT_GET_DIARIAS_INTERNAMENTO(?) ORDER BY 1"),
            {admission});
        QStringList got;
        for (const QVariantList &row : rows.rows())
            got << row.at(0).toDate().toString(QStringLiteral("dd/MM")) + u' ' + QString::number(row.at(1).toInt());
        QCOMPARE(got, days);
    }

    // The consumption of an admission, one row per line; an admission
    // without consumption still gives its header row.
    void consumption()
    {
        Connection &c = m_db->connection();
        Fixtures f(c);
        const int room = f.room(30, 0, 2);
        const QDateTime admitted(QDate(2025, 5, 1), QTime(8, 0));
        const int with = f.admit(room, 1, admitted);
        const int without = f.admit(room, 2, admitted);
        // Discharged four days after admission, which gives QT_DIAS 4.
        f.discharge(with, admitted.addDays(4));
        c.execute(QStringLiteral("INSERT INTO ESTPRODUTOS (CD_PRODUTO, NM_PRODUTO) VALUES (7, 'LUVA')"));
        // Movement 1 is linked to the admission that has consumption. Its single item is product
        // 7, quantity 4, total 2.5.
        c.execute(QStringLiteral("INSERT INTO ESTMOVIMENTOS (CONTROL, INTERNACAO) VALUES (1, ?)"), {with});
        c.execute(QStringLiteral("INSERT INTO ESTMOVIMENTOS_ITENS (ID, CONTROL, CD_PRODUTO, QUANTIDADE, VL_TOTAL) "
                                 "VALUES (1, 1, 7, 4, 2.5)"));
        const QString sql = QStringLiteral("SELECT QT_DIAS, CD_PRODUTO, VL_TOTAL FROM PP_GLO_FATURA_PACIENTE(?)");
        RowSet rows = c.select(sql, {with});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, 0).toInt(), 4);
        QCOMPARE(rows.value(0, 1).toInt(), 7);
        QCOMPARE(rows.value(0, 2).toDouble(), 2.5);
        rows = c.select(sql, {without});
        QCOMPARE(rows.size(), 1);
        // The admission without consumption still yields one row, with a null product.
        QVERIFY(rows.value(0, 1).isNull());
        // An admission code with no admission yields no rows at all.
        QVERIFY(c.select(sql, {999999}).isEmpty());
    }

private:
    std::unique_ptr<TestDatabase> m_db;
};

CORVALIS_TEST_GUILESS_MAIN(tst_ReportProcedures)
#include "tst_ReportProcedures.moc"
