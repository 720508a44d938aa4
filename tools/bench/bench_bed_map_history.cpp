// The bed map and a bed's status at a moment on a hospital of 500 beds with
// one year and with ten years of admission history: the cost must not grow
// with the history. Also prints how fast the history is generated.

#include "BenchClock.h"
#include "BenchHospital.h"

#include "HistoryGenerator.h"
#include "HospitalGenerator.h"
#include "config/AppPaths.h"
#include "db/Connection.h"
#include "db/DatabaseCreator.h"
#include "db/FirebirdEnvironment.h"
#include "services/BedStatus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace corvalis;

static void measureHospital(const QString &dir, double years)
{
    const QDateTime now = QDateTime::currentDateTime();
    const bench::BenchHospital hospital
        = bench::BenchHospital::create(dir + QStringLiteral("/historia-%1.fdb").arg(years), 500, years, now, 42);
    const DatabaseTarget &target = hospital.target;
    const HistoryGenerator::Summary &s = hospital.history;
    const double seconds = hospital.seconds;
    std::printf("\n%.0f year(s) of history: %lld admissions, %lld movements, %lld discharges, %lld patients, "
                "%lld rows in %.1f s (%.0f rows/s)\n",
                years, static_cast<long long>(s.admissions), static_cast<long long>(s.movements),
                static_cast<long long>(s.discharges), static_cast<long long>(s.patients),
                static_cast<long long>(s.rows), seconds, double(s.rows) / seconds);

    Connection c(QStringLiteral("mapa"), target);
    c.open();
    c.executeDefinition(QStringLiteral("SET STATISTICS INDEX IX_MOV_LEITO"));
    c.executeDefinition(QStringLiteral("SET STATISTICS INDEX IX_MOV_INTERNAMENTO_TIPO"));
    const int runs = 9;
    int occupied = 0;
    bench::measure(QStringLiteral("PP_INT_GET_MAPA_LEITOS(now)"), runs, [&] {
        const RowSet rows = c.select(QStringLiteral("SELECT STATUS FROM PP_INT_GET_MAPA_LEITOS(?)"), {now});
        occupied = 0;
        for (const QVariantList &r : rows.rows())
            occupied += r.at(0).toString() == u"OCUPADO";
    });
    std::printf("  occupied now: %d of 500\n", occupied);
    const QDateTime middle = now.addSecs(qint64(-years * 365.25 * 86400.0 / 2));
    bench::measure(QStringLiteral("PP_INT_GET_MAPA_LEITOS(middle of the history)"), runs,
                   [&] { c.select(QStringLiteral("SELECT STATUS FROM PP_INT_GET_MAPA_LEITOS(?)"), {middle}); });
    BedStatus beds(c);
    const int room = c.scalar(QStringLiteral("SELECT MIN(CD_QUARTO) FROM INT_LEITO")).toInt();
    bench::measure(QStringLiteral("GetStatusLeito(one bed, now) x100"), runs, [&] {
        for (int i = 0; i < 100; ++i)
            beds.GetStatusLeito(room, 1, now);
    });
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    FirebirdEnvironment::prepare(AppPaths::dataDir());
    QTemporaryDir dir;
    std::printf("Bed map at a moment, 500 beds\n");
    measureHospital(dir.path(), 1);
    measureHospital(dir.path(), 10);
    return 0;
}
