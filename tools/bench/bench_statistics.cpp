// The hospital statistics on a hospital of 500 beds with one year and with
// ten years of admission history: a month's generation beside one scan of
// that month's movement rows, a year's generation, and the monthly census.
// The month must cost no more than 10 times the scan, and the ten-year
// history no more than 1.2 times the one-year one.

#include "BenchClock.h"
#include "BenchHospital.h"

#include "TEstatisticaInternacao.h"
#include "config/AppPaths.h"
#include "db/Connection.h"
#include "db/FirebirdEnvironment.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace corvalis;

struct Figures
{
    double month = 0;
    double scan = 0;
    double census = 0;
};

static Figures measureHospital(const QString &dir, double years)
{
    const QDateTime now = QDateTime::currentDateTime();
    const bench::BenchHospital hospital
        = bench::BenchHospital::create(dir + QStringLiteral("/estatistica-%1.fdb").arg(years), 500, years, now, 42);
    const HistoryGenerator::Summary &s = hospital.history;
    std::printf("\n%.0f year(s) of history: %lld admissions, %lld movements, %lld discharges\n", years,
                static_cast<long long>(s.admissions), static_cast<long long>(s.movements),
                static_cast<long long>(s.discharges));
    Connection c(QStringLiteral("estatistica"), hospital.target);
    c.open();
    // The last whole month.
    const QDate first = QDate(now.date().year(), now.date().month(), 1).addMonths(-1);
    const QDateTime start(first, QTime(0, 0));
    const QDateTime end(first.addMonths(1).addDays(-1), QTime(23, 59, 59));
    const int runs = 3;
    Figures f;
    // The movement rows of the stays in hospital during the month, read once.
    f.scan = bench::measure(QStringLiteral("scan of the month's movement rows"), runs, [&] {
        c.select(QStringLiteral("SELECT M.CD_INTERNAMENTO, M.TIPO, M.VALOR1, M.VALOR2, M.DT_MOVIMENTO "
                                "FROM INT_INTERNAMENTOS I JOIN INT_INTERNAMENTOS_MOV M "
                                "ON M.CD_INTERNAMENTO = I.CD_INTERNAMENTO WHERE I.DT_INTERNACAO <= ? "
                                "AND (I.DT_ALTA >= ? OR I.DT_ALTA IS NULL)"),
                 {end, start});
    });
    TEstatisticaInternacao generator(c);
    f.month = bench::measure(QStringLiteral("generation of the month (28 steps, written)"), runs, [&] {
        generator.GeraDadosMes(first.year(), first.month());
        generator.GravaDadosMes();
    });
    f.census = bench::measure(QStringLiteral("PP_INT_EST_CENSO_MENSAL of the month"), runs, [&] {
        c.select(QStringLiteral("SELECT * FROM PP_INT_EST_CENSO_MENSAL(?, ?)"), {first.month(), first.year()});
    });
    bench::measure(QStringLiteral("generation of a year (12 months and the yearly groups)"), 1, [&] {
        const int year = first.year() - 1;
        for (int m = 1; m <= 12; ++m) {
            generator.GeraDadosMes(year, m);
            generator.GravaDadosMes();
        }
        generator.GeraDadosAno(year);
    });
    std::printf("  month / scan: %.2f (goal <= 10)\n", f.month / f.scan);
    return f;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    FirebirdEnvironment::prepare(AppPaths::dataDir());
    QTemporaryDir dir;
    std::printf("Hospital statistics, 500 beds\n");
    const Figures one = measureHospital(dir.path(), 1);
    const Figures ten = measureHospital(dir.path(), 10);
    std::printf("\nten years / one year: month %.2f, census %.2f (goal <= 1.2)\n", ten.month / one.month,
                ten.census / one.census);
    return 0;
}
