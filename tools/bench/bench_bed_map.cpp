// The bed map at a moment on a hospital of N beds (registers only), beside a
// plain SELECT over the bed table.

#include "BenchClock.h"

#include "HospitalGenerator.h"
#include "config/AppPaths.h"
#include "db/Connection.h"
#include "db/DatabaseCreator.h"
#include "db/FirebirdEnvironment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>

using namespace corvalis;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The optional first argument sets the bed count, defaulting to 500. A non-numeric argument
    // gives 0.
    const int beds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 500;
    FirebirdEnvironment::prepare(AppPaths::dataDir());
    QTemporaryDir dir;
    DatabaseTarget target;
    target.path = dir.filePath(QStringLiteral("mapa.fdb"));
    DatabaseCreator::create(target, SchemaScripts::mainDatabase());
    Connection c(QStringLiteral("bench"), target);
    c.open();
    // The bed count printed is the one the generator reports having written, not the requested
    // one.
    const int written = HospitalGenerator(c).generateRegisters(beds);
    std::printf("Bed map on %d beds, no history\n", written);

    // One fixed moment serves every run, so each procedure call reads the same state.
    const QDateTime now = QDateTime::currentDateTime();
    const int runs = 15;
    qsizetype rows = 0;
    // rows is overwritten on each call, so the printed count comes from the last call.
    bench::measure(QStringLiteral("PP_INT_GET_MAPA_LEITOS(moment)"), runs,
                   [&] { rows = c.select(QStringLiteral("SELECT * FROM PP_INT_GET_MAPA_LEITOS(?)"), {now}).size(); });
    std::printf("  rows: %lld\n", static_cast<long long>(rows));
    // The baseline reads the same beds with their room and sector through plain joins, with no
    // status worked out.
    bench::measure(QStringLiteral("plain SELECT over INT_LEITO with room and sector"), runs, [&] {
        rows = c.select(QStringLiteral("SELECT S.CODIGO, S.SETOR, Q.CD_QUARTO, Q.NM_QUARTO, L.CD_LEITO, L.NM_LEITO "
                                       "FROM INT_LEITO L JOIN INT_QUARTO Q ON Q.CD_QUARTO = L.CD_QUARTO "
                                       "JOIN SETORES S ON S.CODIGO = Q.CD_SETOR"))
                   .size();
    });
    // The room and sector procedure results are discarded; only their time is measured.
    bench::measure(QStringLiteral("PP_INT_GET_MAPA_QUARTOS(moment)"), runs,
                   [&] { c.select(QStringLiteral("SELECT * FROM PP_INT_GET_MAPA_QUARTOS(?)"), {now}); });
    bench::measure(QStringLiteral("PP_INT_GET_MAPA_SETORES(moment)"), runs,
                   [&] { c.select(QStringLiteral("SELECT * FROM PP_INT_GET_MAPA_SETORES(?)"), {now}); });
    return 0;
}
