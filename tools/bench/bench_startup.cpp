// Start of the program to its main window (offscreen), against a demo
// database, beside a bare Qt window's start. Both are whole processes, timed
// from spawn to exit; the "ready" figure is what each process measured from
// its own start to the first pass of its event loop.

#include "BenchClock.h"

#include "DemoHospital.h"
#include "auth/PasswordHasher.h"
#include "auth/UserDirectory.h"
#include "config/AppPaths.h"
#include "db/Connection.h"
#include "db/DatabaseCreator.h"
#include "db/FirebirdEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace corvalis;

// Set by each runProcess call to the "ready" figure its process printed, and read by main right
// after that call, so each run overwrites the last.
static double lastReady = 0;

// Starts the program, writes `input` to its standard input and closes it, then waits up to 60 s. A
// nonzero exit, or output with no "ready " in it, prints the program's error output and ends the
// whole benchmark with status 1. Otherwise the number after "ready " is kept, up to the next
// space: output "ready 312.5 ms" gives 312.5.
static void runProcess(const QString &program, const QStringList &args, const QProcessEnvironment &env,
                       const QByteArray &input)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.write(input);
    // Closing the channel ends the child's input after `input`, so a child reading a line such as
    // the password is not left waiting for more.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    const QByteArray out = p.readAllStandardOutput();
    const int at = out.indexOf("ready ");
    if (p.exitCode() != 0 || at < 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
        std::exit(1);
    }
    lastReady = out.mid(at + 6).split(' ').first().toDouble();
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString binDir = QCoreApplication::applicationDirPath();
    // The application is found relative to this benchmark's own folder, two levels up and then
    // under src/app.
    const QString program = QDir(binDir).filePath(QStringLiteral("../../src/app/corvalis-internacao"));
    const QString bare = QDir(binDir).filePath(QStringLiteral("bench_bare_window"));

    QTemporaryDir dir;
    // Set before AppPaths is asked for the data folder and the default database paths, so the
    // databases made below are the ones the children see through the same variable in their
    // environment.
    qputenv("CORVALIS_DATA_DIR", dir.path().toUtf8());
    FirebirdEnvironment::prepare(AppPaths::dataDir());
    DatabaseTarget main;
    main.path = AppPaths::defaultMainDatabase();
    DatabaseTarget sus;
    sus.path = AppPaths::defaultSusDatabase();
    DatabaseCreator::create(main, SchemaScripts::mainDatabase());
    DatabaseCreator::create(sus, SchemaScripts::susDatabase());
    {
        Connection c(QStringLiteral("bench"), main);
        c.open();
        UserDirectory(c).createUser(QStringLiteral("admin"), QStringLiteral("bench"), true);
        DemoHospital(c).fill();
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With the offscreen platform, both children open their windows without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("CORVALIS_DATA_DIR"), dir.path());
    env.insert(QStringLiteral("CORVALIS_CONFIG_DIR"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("CORVALIS_INSTANCE_KEY"), QStringLiteral("corvalis-bench"));
    env.insert(QStringLiteral("CORVALIS_DIALOGS"), QStringLiteral("stderr"));
    env.insert(QStringLiteral("CORVALIS_NO_KEYRING"), QStringLiteral("1"));

    const int runs = 7;
    std::printf("Parts of the start, measured in this process\n");
    // One run only, since later attaches find the engine already loaded; the next line measures
    // those.
    bench::measure(QStringLiteral("attach to the embedded database (first use loads the engine)"), 1, [&] {
        Connection c(QStringLiteral("primeira"), main);
        c.open();
    });
    bench::measure(QStringLiteral("attach again (engine loaded)"), runs, [&] {
        Connection c(QStringLiteral("de-novo"), main);
        c.open();
    });
    {
        Connection c(QStringLiteral("senha"), main);
        c.open();
        bench::measure(QStringLiteral("login check (Argon2id, 64 MiB)"), runs,
                       [&] { UserDirectory(c).authenticate(QStringLiteral("admin"), QStringLiteral("bench")); });
    }

    std::printf("Start to main window (offscreen, demo database)\n");
    // Summed over the runs and divided by `runs` for the mean printed below.
    double readySum = 0;
    bench::measure(QStringLiteral("program: spawn to exit, login included"), runs, [&] {
        runProcess(program, {QStringLiteral("--user"), QStringLiteral("admin"), QStringLiteral("--exit-when-ready")},
                   env, "bench\n");
        readySum += lastReady;
    });
    std::printf("  program's own start-to-window time, mean: %.1f ms (includes the password hash check)\n",
                readySum / runs);
    // Reset so the bare window's mean holds only its own runs.
    readySum = 0;
    bench::measure(QStringLiteral("bare Qt window: spawn to exit"), runs, [&] {
        // The bare window gets no input, since it asks for no login.
        runProcess(bare, {}, env, {});
        readySum += lastReady;
    });
    std::printf("  bare window's own start-to-window time, mean: %.1f ms\n", readySum / runs);
    return 0;
}
