// The bed map and a bed's status at a moment on a hospital of 500 beds with
// one year and with ten years of admission history: the cost must not grow
// with the history, and the map must cost little more than reading the beds.
// Prints the map now, at a moment in the middle of the history, a plain
// SELECT over the bed table and the ratios between them; also how fast the
// history is generated.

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
    for (const char *index : {"IX_ESTADIA_LEITO", "IX_ESTADIA_PACIENTE", "IX_MOV_LEITO", "IX_MOV_INTERNAMENTO_TIPO"})
        c.executeDefinition(QStringLiteral("SET STATISTICS INDEX %1").arg(QString::fromLatin1(index)));
    const int runs = 9;
    int occupied = 0;
    const double now_ms = bench::measure(QStringLiteral("PP_INT_GET_MAPA_LEITOS(now)"), runs, [&] {
        const RowSet rows = c.select(QStringLiteral("SELECT STATUS FROM PP_INT_GET_MAPA_LEITOS(?)"), {now});
        occupied = 0;
        for (const QVariantList &r : rows.rows())
            occupied += r.at(0).toString() == u"OCUPADO";
    });
    std::printf("  occupied now: %d of 500\n", occupied);
    const QDateTime middle = now.addSecs(qint64(-years * 365.25 * 86400.0 / 2));
    int occupiedThen = 0;
    const double past_ms = bench::measure(QStringLiteral("PP_INT_GET_MAPA_LEITOS(middle of the history)"), runs, [&] {
        const RowSet rows = c.select(QStringLiteral("SELECT STATUS FROM PP_INT_GET_MAPA_LEITOS(?)"), {middle});
        occupiedThen = 0;
        for (const QVariantList &r : rows.rows())
            occupiedThen += r.at(0).toString() == u"OCUPADO";
    });
    std::printf("  occupied then: %d of 500\n", occupiedThen);
    const double plain_ms
        = bench::measure(QStringLiteral("plain SELECT over INT_LEITO with room and sector"), runs, [&] {
              c.select(QStringLiteral("SELECT S.CODIGO, S.SETOR, Q.CD_QUARTO, Q.NM_QUARTO, L.CD_LEITO, L.NM_LEITO "
                                      "FROM INT_LEITO L JOIN INT_QUARTO Q ON Q.CD_QUARTO = L.CD_QUARTO "
                                      "JOIN SETORES S ON S.CODIGO = Q.CD_SETOR"));
          });
    bench::measure(QStringLiteral("PP_INT_GET_INTERNADOS_POR_DIA(middle of the history)"), runs,
                   [&] { c.select(QStringLiteral("SELECT * FROM PP_INT_GET_INTERNADOS_POR_DIA(?, 'T')"), {middle}); });
    BedStatus beds(c);
    const int room = c.scalar(QStringLiteral("SELECT MIN(CD_QUARTO) FROM INT_LEITO")).toInt();
    bench::measure(QStringLiteral("GetStatusLeito(one bed, middle of the history) x100"), runs, [&] {
        for (int i = 0; i < 100; ++i)
            beds.GetStatusLeito(room, 1, middle);
    });
    // Goals: a past moment costs no more than 1.2 times now, however long
    // the history; the map now no more than 5 times a plain SELECT of the beds.
    std::printf("  past moment / now: %.2f (goal <= 1.2)   now / plain SELECT: %.2f (goal <= 5)\n", past_ms / now_ms,
                now_ms / plain_ms);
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
