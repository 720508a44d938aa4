// The day-by-day bed summary on a small hospital whose days were worked out
// by hand: each bed's status on each day at the day's last instant, the
// period the user chooses, a rebuild that replaces the table, and a failure
// or a cancel in the middle that leaves the previous table untouched.

#include "BedDaySummary.h"
#include "Fixtures.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "services/OperacaoRecusada.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Posto A: room 10 (beds 1 and 2) and room 20 (bed 1, switched off).
// Day 0, 08:00: a patient admitted into 10/1.
// Day 1, 15:00: moved to 10/2 (10/1 free that evening).
// Day 2, 10:00: 10/1 interdicted, still open.
// Day 3, 11:00: the patient discharged.
struct Hospital
{
    // db, then c, then f must be declared in this order, because c is taken from db and f is built
    // on c in the initializer list.
    Hospital()
        : c(db.connection())
        , f(c)
    {
        setor = f.sector(QStringLiteral("Posto A"));
        f.room(10, setor, 2);
        // Room 20 is created with no beds, and its bed 1 is then added switched off, so it is
        // INATIVO on every day.
        f.room(20, setor, 0);
        f.bed(20, 1, false);
        // The admission code is kept so the same stay can be moved and later discharged.
        const int internacao = f.admit(10, 1, at(0, 8));
        f.move(internacao, 'L', 10, 2, at(1, 15));
        f.interdict('L', 10, 1, at(2, 10));
        f.discharge(internacao, at(3, 11));
    }

    // Day 0 is ten days ago, so all four days are in the past and pass the period check that
    // refuses a future end.
    static QDate day(int n) { return QDate::currentDate().addDays(-10 + n); }
    static QDateTime at(int n, int hour) { return QDateTime(day(n), QTime(hour, 0)); }

    // Reads one bed's status for one day; trimmed because the stored value can be padded with
    // blanks.
    QString status(int n, int quarto, int leito)
    {
        return c
            .scalar(QStringLiteral("SELECT STATUS FROM INT_SUM_SETOR_QUARTO_LEITO "
                                   "WHERE ANO = ? AND MES = ? AND DIA = ? AND CD_QUARTO = ? AND CD_LEITO = ?"),
                    {day(n).year(), day(n).month(), day(n).day(), quarto, leito})
            .toString()
            .trimmed();
    }
    int rows() { return c.scalar(QStringLiteral("SELECT COUNT(*) FROM INT_SUM_SETOR_QUARTO_LEITO")).toInt(); }
    // The whole table as text in key order, so two rebuilds can be compared line by line.
    QStringList table()
    {
        QStringList out;
        const RowSet r = c.select(QStringLiteral("SELECT ANO, MES, DIA, CD_QUARTO, CD_LEITO, STATUS FROM "
                                                 "INT_SUM_SETOR_QUARTO_LEITO ORDER BY ANO, MES, DIA, CD_QUARTO, "
                                                 "CD_LEITO"));
        for (int i = 0; i < r.size(); ++i) {
            QStringList cols;
            for (int k = 0; k < 6; ++k)
                cols << r.value(i, k).toString().trimmed();
            out << cols.join(u' ');
        }
        return out;
    }

    TestDatabase db;
    Connection &c;
    Fixtures f;
    int setor = 0;
};

} // namespace

class tst_BedDaySummary : public QObject
{
    Q_OBJECT
private slots:
    void eachBedOnEachDay_data();
    void eachBedOnEachDay();
    void rowsCarryTheRoomsSectorSpecialtyAndType();
    void theTableIsReplacedNotAppended();
    void aFailureMidRebuildLeavesThePreviousTable();
    void aCancelLeavesThePreviousTable();
    void noBedsLeavesTheTableUntouched();
    void thePeriodIsChecked_data();
    void thePeriodIsChecked();
};

void tst_BedDaySummary::eachBedOnEachDay_data()
{
    QTest::addColumn<int>("dia");
    QTest::addColumn<int>("quarto");
    QTest::addColumn<int>("leito");
    QTest::addColumn<QString>("status");
    const auto row = [](const char *name, int dia, int quarto, int leito, const char *status) {
        QTest::newRow(name) << dia << quarto << leito << QString::fromLatin1(status);
    };
    row("admitted in the morning", 0, 10, 1, "OCUPADO");
    row("other bed free", 0, 10, 2, "DISPONIVEL");
    row("left in the afternoon", 1, 10, 1, "DISPONIVEL");
    row("entered in the afternoon", 1, 10, 2, "OCUPADO");
    row("interdicted in the morning", 2, 10, 1, "INTERDITADO");
    row("still occupied", 2, 10, 2, "OCUPADO");
    row("interdiction still open", 3, 10, 1, "INTERDITADO");
    row("discharged that morning", 3, 10, 2, "DISPONIVEL");
    row("inactive bed, first day", 0, 20, 1, "INATIVO");
    row("inactive bed, last day", 3, 20, 1, "INATIVO");
}

void tst_BedDaySummary::eachBedOnEachDay()
{
    QFETCH(int, dia);
    QFETCH(int, quarto);
    QFETCH(int, leito);
    QFETCH(QString, status);
    Hospital h;
    const auto result = BedDaySummary(h.c).rebuild(Hospital::day(0), Hospital::day(3));
    QCOMPARE(result.outcome, BedDaySummary::Outcome::Done);
    // 3 beds × 4 days = 12, with the switched-off bed included.
    QCOMPARE(result.rows, qint64(12)); // 3 beds, 4 days
    QCOMPARE(h.rows(), 12);
    QCOMPARE(h.status(dia, quarto, leito), status);
}

// A one-day rebuild gives one row per bed, and each row must copy its room's sector, specialty and
// room type: column k is compared with column k + 3.
void tst_BedDaySummary::rowsCarryTheRoomsSectorSpecialtyAndType()
{
    Hospital h;
    BedDaySummary(h.c).rebuild(Hospital::day(1), Hospital::day(1));
    const RowSet r = h.c.select(QStringLiteral("SELECT S.CD_SETOR, S.CD_ESPECIALIDADE, S.CD_TIPO_QUARTO, "
                                               "Q.CD_SETOR, Q.CD_ESPECIALIDADE, Q.CD_TIPO_QUARTO "
                                               "FROM INT_SUM_SETOR_QUARTO_LEITO S JOIN INT_QUARTO Q "
                                               "ON Q.CD_QUARTO = S.CD_QUARTO"));
    QCOMPARE(int(r.size()), 3);
    for (int i = 0; i < r.size(); ++i) {
        QCOMPARE(r.value(i, 0).toInt(), h.setor);
        for (int k = 0; k < 3; ++k)
            QCOMPARE(r.value(i, k), r.value(i, k + 3));
    }
}

void tst_BedDaySummary::theTableIsReplacedNotAppended()
{
    Hospital h;
    BedDaySummary(h.c).rebuild(Hospital::day(0), Hospital::day(3));
    const QStringList first = h.table();
    // A second rebuild of the same period must leave the same table, not a doubled one.
    BedDaySummary(h.c).rebuild(Hospital::day(0), Hospital::day(3));
    QCOMPARE(h.table(), first);
    // Another period replaces the whole table.
    BedDaySummary(h.c).rebuild(Hospital::day(2), Hospital::day(2));
    // Rebuilding day 2 alone leaves only its 3 rows: all earlier days are gone.
    QCOMPARE(h.rows(), 3);
    QCOMPARE(h.status(2, 10, 1), QStringLiteral("INTERDITADO"));
}

void tst_BedDaySummary::aFailureMidRebuildLeavesThePreviousTable()
{
    Hospital h;
    BedDaySummary(h.c).rebuild(Hospital::day(0), Hospital::day(3));
    const QStringList before = h.table();
    // The third day of the new period cannot be written.
    h.c.executeDefinition(QStringLiteral("CREATE EXCEPTION E_TESTE_FALHA 'falha injetada'"));
    // The trigger compares only the day of the month, which is enough because the four consecutive
    // days have different day numbers.
    h.c.executeDefinition(QStringLiteral("CREATE TRIGGER TR_TESTE_FALHA FOR INT_SUM_SETOR_QUARTO_LEITO BEFORE INSERT "
                                         "AS BEGIN IF (NEW.DIA = %1) THEN EXCEPTION E_TESTE_FALHA; END")
                              .arg(Hospital::day(2).day()));
    int days = 0;
    QVERIFY_THROWS_EXCEPTION(
        DatabaseError,
        BedDaySummary(h.c).rebuild(Hospital::day(0), Hospital::day(3), [&](const BedDaySummary::Progress &p) {
            days = p.daysDone;
            return true;
        }));
    QCOMPARE(days, 2); // two days were written before the failure
    QCOMPARE(h.table(), before);
    // The failed rebuild must roll back everything and leave the connection with no open
    // transaction.
    QVERIFY(!h.c.inTransaction());
}

void tst_BedDaySummary::aCancelLeavesThePreviousTable()
{
    Hospital h;
    BedDaySummary(h.c).rebuild(Hospital::day(1), Hospital::day(1));
    const QStringList before = h.table();
    const auto result = BedDaySummary(h.c).rebuild(Hospital::day(0), Hospital::day(3),
                                                   [](const BedDaySummary::Progress &p) { return p.daysDone < 2; });
    QCOMPARE(result.outcome, BedDaySummary::Outcome::Cancelled);
    QCOMPARE(h.table(), before);
}

// With no beds at all the rebuild reports Empty and keeps the row seeded earlier, so the table is
// not cleared.
void tst_BedDaySummary::noBedsLeavesTheTableUntouched()
{
    TestDatabase db;
    Connection &c = db.connection();
    c.execute(QStringLiteral("INSERT INTO INT_SUM_SETOR_QUARTO_LEITO (ANO, MES, DIA, CD_QUARTO, CD_LEITO, STATUS) "
                             "VALUES (2020, 1, 1, 99, 1, 'OCUPADO')"));
    const auto result = BedDaySummary(c).rebuild(QDate::currentDate().addDays(-3), QDate::currentDate());
    QCOMPARE(result.outcome, BedDaySummary::Outcome::Empty);
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM INT_SUM_SETOR_QUARTO_LEITO")).toInt(), 1);
}

void tst_BedDaySummary::thePeriodIsChecked_data()
{
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QDate>("fim");
    QTest::addColumn<QString>("mensagem");
    // A fixed "today" is passed to validate, so the cases do not depend on the clock.
    const QDate hoje(2026, 3, 15);
    QTest::newRow("a year up to today") << QDate(2025, 3, 15) << hoje << QString();
    QTest::newRow("one day") << hoje << hoje << QString();
    QTest::newRow("no start") << QDate() << hoje << QStringLiteral("Informe a data inicial, verifique!");
    QTest::newRow("no end") << hoje << QDate() << QStringLiteral("Informe a data final, verifique!");
    // The messages for these two cases are kept as class constants and compared as they stand.
    QTest::newRow("end before start") << hoje << hoje.addDays(-1) << BedDaySummary::PeriodoInvalido;
    QTest::newRow("end after today") << hoje << hoje.addDays(1) << BedDaySummary::PeriodoFuturo;
}

void tst_BedDaySummary::thePeriodIsChecked()
{
    QFETCH(QDate, inicio);
    QFETCH(QDate, fim);
    QFETCH(QString, mensagem);
    const auto recusa = BedDaySummary::validate(inicio, fim, QDate(2026, 3, 15));
    QCOMPARE(recusa ? recusa->mensagem : QString(), mensagem);
}

CORVALIS_TEST_GUILESS_MAIN(tst_BedDaySummary)
#include "tst_BedDaySummary.moc"
