// Backup and verified restore of a hospital of 500 beds with ten years of
// generated history, through the program (DatabaseBackup: gbak with its log
// read line by line, the backup put in place at the end; the restore opened
// and counted table by table) beside gbak run directly on the same file with
// the same switches, in the same run. The program's overhead must be small.
//
//     build/tools/bench/bench_backup_restore [years]

#include "BenchClock.h"

#include "DatabaseBackup.h"
#include "HistoryGenerator.h"
#include "HospitalGenerator.h"
#include "config/AppPaths.h"
#include "db/Connection.h"
#include "db/DatabaseCreator.h"
#include "db/FirebirdEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace corvalis;

namespace {

// Runs gbak with the environment DatabaseBackup builds for the target. Output is merged and sent
// to the null device, so this process reads no log. It waits without a time limit and ends the
// program through qFatal if gbak fails to finish or exits non-zero.
void runGbak(const QStringList &arguments, const DatabaseTarget &target)
{
    QProcess gbak;
    gbak.setProcessEnvironment(DatabaseBackup::environmentFor(target));
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    gbak.setStandardOutputFile(QProcess::nullDevice());
    gbak.start(DatabaseBackup::gbakProgram(), arguments);
    if (!gbak.waitForFinished(-1) || gbak.exitCode() != 0)
        qFatal("gbak failed");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    FirebirdEnvironment::prepare(AppPaths::dataDir());
    // An optional first argument sets the years of history, and fractions are allowed. A
    // non-numeric argument gives 0.
    const double years = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 10.0;
    QTemporaryDir dir;
    DatabaseTarget source;
    source.path = dir.filePath(QStringLiteral("historia.fdb"));
    DatabaseCreator::create(source, SchemaScripts::mainDatabase());
    {
        Connection c(QStringLiteral("cadastros"), source);
        c.open();
        HospitalGenerator(c).generateRegisters(500);
    }
    QElapsedTimer clock;
    clock.start();
    // The clock started just above covers only history generation, which the summary line reports
    // in seconds.
    const HistoryGenerator::Summary s = HistoryGenerator(source).generate(years, QDateTime::currentDateTime(), 0.8, 42);
    std::printf("Backup and restore, 500 beds, %.0f year(s) of history: %lld admissions, %lld rows "
                "(generated in %.1f s); database %.1f MB\n\n",
                years, static_cast<long long>(s.admissions), static_cast<long long>(s.rows),
                double(clock.nsecsElapsed()) / 1e9, double(QFileInfo(source.path).size()) / 1e6);

    const int runs = 3;
    // Both backup paths use the same default options, so gbak gets the same switches either way.
    const DatabaseBackup::Options options;
    const QString direct = dir.filePath(QStringLiteral("direto.fbk"));
    const QString program = dir.filePath(QStringLiteral("programa.fbk"));
    DatabaseBackup backup;
    qint64 lines = 0;
    const double gbakBackup = bench::measure(QStringLiteral("gbak -b directly"), runs, [&] {
        runGbak(DatabaseBackup::backupArguments(source, direct, options), source);
    });
    const double programBackup
        = bench::measure(QStringLiteral("DatabaseBackup::backup (log read, put in place)"), runs, [&] {
              // lines is reset on each call, so the printed count is the log length of the last
              // backup.
              lines = 0;
              if (!backup
                       .backup(
                           source, program, [&lines](const QString &) { ++lines; }, options)
                       .ok)
                  qFatal("backup failed");
          });
    // The ratio is the program's backup time over direct gbak. For example, 12.0 over 10.0 prints
    // 1.20.
    std::printf("  backup file %.1f MB, %lld log lines; program / gbak: %.2f\n\n",
                double(QFileInfo(program).size()) / 1e6, static_cast<long long>(lines), programBackup / gbakBackup);

    // round keeps counting across both restore measurements, so no restore is given a file name an
    // earlier restore already made.
    int round = 0;
    DatabaseBackup::Result restored;
    // Direct restores read the file gbak wrote, and the program's restores read the file the
    // program wrote.
    const double gbakRestore = bench::measure(QStringLiteral("gbak -c directly"), runs, [&] {
        DatabaseTarget target;
        target.path = dir.filePath(QStringLiteral("direto-%1.fdb").arg(round++));
        runGbak(DatabaseBackup::restoreArguments(direct, target), target);
    });
    const double programRestore
        = bench::measure(QStringLiteral("DatabaseBackup::restore (then opened and counted)"), runs, [&] {
              DatabaseTarget target;
              target.path = dir.filePath(QStringLiteral("programa-%1.fdb").arg(round++));
              // restored is kept outside the lambda so the summary printed below is that of the
              // last restore.
              restored = backup.restore(program, target, {});
              if (!restored.ok)
                  qFatal("restore failed: %s", qPrintable(restored.error));
          });
    std::printf("  restored: %s\n  program / gbak: %.2f\n", qPrintable(restored.summary()),
                programRestore / gbakRestore);
    return 0;
}
