// Event to screen across two processes: another process commits a change
// to one bed (an interdiction), this one hears the event and reads the
// board again; the time from the request to the board showing the change,
// median and worst of 100, on a hospital of 500 beds.
//
// The writer is this same program run as "bench_board_events --writer DB":
// it interdicts the bed of each line "room bed" it reads, one commit each.

#include "BedBoardQuery.h"
#include "HospitalGenerator.h"
#include "config/AppPaths.h"
#include "db/Connection.h"
#include "db/DatabaseCreator.h"
#include "db/DatabaseEvents.h"
#include "db/FirebirdEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace corvalis;

static int writer(const QString &path)
{
    DatabaseTarget target;
    target.path = path;
    Connection c(QStringLiteral("escritor"), target);
    c.open();
    QTextStream in(stdin);
    QString line;
    while (in.readLineInto(&line)) {
        const QStringList parts = line.split(u' ');
        c.execute(QStringLiteral("INSERT INTO INT_INTERDICOES (CD_INTERDICOES, TIPO, VALOR1, VALOR2, DT_INICIO) "
                                 "VALUES (NEXT VALUE FOR GEN_INT_INTERDICOES_ID, 'L', ?, ?, ?)"),
                  {parts.value(0).toInt(), parts.value(1).toInt(), QDateTime::currentDateTime().addSecs(-60)});
        std::printf("ok\n");
        std::fflush(stdout);
    }
    return 0;
}

static QString statusOf(const BedBoard &board, int room, int bed)
{
    const RowSet beds = board.bedsOfRoom(room);
    const int row = BedBoard::position(beds, QStringLiteral("LEITO"), bed);
    return row < 0 ? QString() : beds.value(row, QStringLiteral("STATUS")).toString().trimmed();
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    FirebirdEnvironment::prepare(AppPaths::dataDir());
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args.at(1) == u"--writer")
        return writer(args.at(2));

    QTemporaryDir dir;
    DatabaseTarget target;
    target.path = dir.path() + QStringLiteral("/eventos.fdb");
    DatabaseCreator::create(target, SchemaScripts::mainDatabase());
    Connection c(QStringLiteral("quadro"), target);
    c.open();
    HospitalGenerator(c).generateRegisters(500);
    const RowSet beds = c.select(QStringLiteral("SELECT FIRST 100 CD_QUARTO, CD_LEITO FROM INT_LEITO "
                                                "ORDER BY CD_QUARTO, CD_LEITO"));

    BedBoardQuery query(c);
    BedBoard board = query.read(QDateTime::currentDateTime());
    DatabaseEvents events(c, {DatabaseEvents::Leitos});
    QEventLoop loop;
    QObject::connect(&events, &DatabaseEvents::changed, [&] {
        board = query.read(QDateTime::currentDateTime());
        loop.quit();
    });

    QProcess other;
    other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--writer"), target.path});
    if (!other.waitForStarted())
        return 1;
    QList<double> times;
    for (qsizetype i = 0; i < beds.size(); ++i) {
        const int room = beds.value(i, 0).toInt();
        const int bed = beds.value(i, 1).toInt();
        QElapsedTimer clock;
        clock.start();
        other.write(QStringLiteral("%1 %2\n").arg(room).arg(bed).toUtf8());
        while (statusOf(board, room, bed) != u"INTERDITADO") {
            QTimer::singleShot(5000, &loop, &QEventLoop::quit);
            loop.exec();
            if (clock.elapsed() > 5000 && statusOf(board, room, bed) != u"INTERDITADO") {
                // Say how far it got and what the writer said, and do not
                // wait on a writer that may still be reading.
                std::printf("bed %d/%d never showed (after %lld changes that did; board shows \"%s\")\n", room, bed,
                            static_cast<long long>(times.size()), qPrintable(statusOf(board, room, bed)));
                std::printf("writer: %s\n", other.readAllStandardError().constData());
                other.kill();
                other.waitForFinished();
                return 2;
            }
        }
        times << double(clock.nsecsElapsed()) / 1e6;
        // The writer's "ok" may have come in while the board was being read.
        while (!other.canReadLine() && other.waitForReadyRead(5000)) { }
        other.readLine();
    }
    other.closeWriteChannel();
    other.waitForFinished();
    std::sort(times.begin(), times.end());
    std::printf("Event to board across two processes, 500 beds, %lld changes\n", static_cast<long long>(times.size()));
    std::printf("  median %.1f ms   worst %.1f ms   best %.1f ms\n", times.at(times.size() / 2), times.last(),
                times.first());
    return 0;
}
