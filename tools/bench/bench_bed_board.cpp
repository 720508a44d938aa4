// The bed board's refresh (its three levels read at a moment in one
// snapshot) on a hospital of 500 beds with one year and with ten years of
// history, beside a plain SELECT over the bed table. Goals: the refresh at
// most 5 times the plain SELECT; ten years at most 1.2 times one year. The
// three map procedures read one after the other are printed beside it.

#include "BenchClock.h"
#include "BenchHospital.h"

#include "BedBoardQuery.h"
#include "config/AppPaths.h"
#include "db/Connection.h"
#include "db/FirebirdEnvironment.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace corvalis;

static double measureHospital(const QString &dir, double years)
{
    const QDateTime now = QDateTime::currentDateTime();
    const bench::BenchHospital hospital
        = bench::BenchHospital::create(dir + QStringLiteral("/quadro-%1.fdb").arg(years), 500, years, now, 42);
    std::printf("\n%.0f year(s) of history: %lld admissions, %lld movements\n", years,
                static_cast<long long>(hospital.history.admissions),
                static_cast<long long>(hospital.history.movements));
    Connection c(QStringLiteral("quadro"), hospital.target);
    c.open();
    for (const char *index : {"IX_ESTADIA_LEITO", "IX_ESTADIA_PACIENTE", "IX_MOV_LEITO", "IX_MOV_INTERNAMENTO_TIPO"})
        c.executeDefinition(QStringLiteral("SET STATISTICS INDEX %1").arg(QString::fromLatin1(index)));
    const int runs = 9;
    BedBoardQuery board(c);
    qsizetype beds = 0;
    const double now_ms = bench::measure(QStringLiteral("board refresh, now"), runs,
                                         [&] { beds = board.read(QDateTime::currentDateTime()).leitos.size(); });
    std::printf("  beds on the board: %lld\n", static_cast<long long>(beds));
    const QDateTime middle = now.addSecs(qint64(-years * 365.25 * 86400.0 / 2));
    bench::measure(QStringLiteral("board refresh, middle of the history"), runs, [&] { board.read(middle); });
    const double plain_ms
        = bench::measure(QStringLiteral("plain SELECT over INT_LEITO with room and sector"), runs, [&] {
              c.select(QStringLiteral("SELECT S.CODIGO, S.SETOR, Q.CD_QUARTO, Q.NM_QUARTO, L.CD_LEITO, L.NM_LEITO "
                                      "FROM INT_LEITO L JOIN INT_QUARTO Q ON Q.CD_QUARTO = L.CD_QUARTO "
                                      "JOIN SETORES S ON S.CODIGO = Q.CD_SETOR"));
          });
    std::printf("  board refresh / plain SELECT: %.2f (goal <= 5)\n", now_ms / plain_ms);
    // For comparison: the board's three levels read from the three map
    // procedures, each of which works out every bed's status.
    const double maps_ms = bench::measure(QStringLiteral("sector, room and bed maps in one snapshot"), runs, [&] {
        const QDateTime moment = QDateTime::currentDateTime();
        Transaction snapshot(c);
        c.select(QStringLiteral("SELECT * FROM PP_INT_GET_MAPA_SETORES(?) ORDER BY NM_SETOR"), {moment});
        c.select(QStringLiteral("SELECT * FROM PP_INT_GET_MAPA_QUARTOS(?) ORDER BY NM_SETOR, CD_QUARTO"), {moment});
        c.select(QStringLiteral("SELECT * FROM PP_INT_GET_MAPA_LEITOS(?) ORDER BY NM_SETOR, CD_QUARTO, LEITO"),
                 {moment});
        snapshot.commit();
    });
    std::printf("  three maps / plain SELECT: %.2f\n", maps_ms / plain_ms);
    return now_ms;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    FirebirdEnvironment::prepare(AppPaths::dataDir());
    QTemporaryDir dir;
    std::printf("Bed board refresh, 500 beds\n");
    const double one = measureHospital(dir.path(), 1);
    const double ten = measureHospital(dir.path(), 10);
    std::printf("\nten years / one year: %.2f (goal <= 1.2)\n", ten / one);
    return 0;
}
