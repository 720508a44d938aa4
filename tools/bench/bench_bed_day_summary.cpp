// The day-by-day bed summary of a year on a hospital of 500 beds with a
// year of history: rows per second of the rebuild beside the floor of
// writing the same rows with one prepared statement through the client API
// in one transaction (no status to compute, nothing to read).

#include "BenchHospital.h"

#include "BedDaySummary.h"
#include "config/AppPaths.h"
#include "db/BulkInserter.h"
#include "db/Connection.h"
#include "db/FirebirdEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace corvalis;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    FirebirdEnvironment::prepare(AppPaths::dataDir());
    QTemporaryDir dir;
    const QDateTime now = QDateTime::currentDateTime();
    std::printf("Bed summary of a year, 500 beds\n");
    const bench::BenchHospital hospital
        = bench::BenchHospital::create(dir.path() + QStringLiteral("/sumario.fdb"), 500, 1, now, 42);
    std::printf("history: %lld admissions, %lld movements\n", static_cast<long long>(hospital.history.admissions),
                static_cast<long long>(hospital.history.movements));
    Connection c(QStringLiteral("sumario"), hospital.target);
    c.open();

    const QDate to = now.date().addDays(-1);
    const QDate from = to.addDays(-364);
    for (int run = 1; run <= 2; ++run) {
        QElapsedTimer clock;
        clock.start();
        const auto result = BedDaySummary(c).rebuild(from, to);
        const double s = double(clock.nsecsElapsed()) / 1e9;
        std::printf("rebuild %d: %lld rows in %.2f s, %.0f rows/s\n", run, static_cast<long long>(result.rows), s,
                    double(result.rows) / s);
        std::fflush(stdout);
    }
    const RowSet counts = c.select(
        QStringLiteral("SELECT STATUS, COUNT(*) FROM INT_SUM_SETOR_QUARTO_LEITO GROUP BY STATUS ORDER BY STATUS"));
    for (int i = 0; i < counts.size(); ++i)
        std::printf("  %-12s %lld\n", qPrintable(counts.value(i, 0).toString().trimmed()),
                    static_cast<long long>(counts.value(i, 1).toLongLong()));

    // The floor: the same rows, already known, written with one prepared
    // statement in one transaction after the same DELETE.
    const RowSet rows = c.select(QStringLiteral("SELECT ANO, MES, DIA, CD_SETOR, CD_ESPECIALIDADE, CD_TIPO_QUARTO, "
                                                "CD_QUARTO, CD_LEITO, STATUS FROM INT_SUM_SETOR_QUARTO_LEITO"));
    QList<QVariantList> values;
    values.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        QVariantList v;
        for (int k = 0; k < 9; ++k)
            v << rows.value(i, k);
        values << v;
    }
    c.close();
    QElapsedTimer clock;
    clock.start();
    BulkInserter bulk(hospital.target);
    bulk.open();
    bulk.execute(bulk.prepare(QStringLiteral("DELETE FROM INT_SUM_SETOR_QUARTO_LEITO")), {});
    const int insert = bulk.prepare(QStringLiteral("INSERT INTO INT_SUM_SETOR_QUARTO_LEITO (ANO, MES, DIA, CD_SETOR, "
                                                   "CD_ESPECIALIDADE, CD_TIPO_QUARTO, CD_QUARTO, CD_LEITO, STATUS) "
                                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariantList &v : std::as_const(values))
        bulk.execute(insert, v);
    bulk.commit();
    const double s = double(clock.nsecsElapsed()) / 1e9;
    std::printf("bulk-insert floor: %lld rows in %.2f s, %.0f rows/s\n", static_cast<long long>(values.size()), s,
                double(values.size()) / s);
    return 0;
}
