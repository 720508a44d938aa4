// Screens that listen to the database open and close all day long while
// other workstations write. A listener going away, or a whole connection
// closing, must leave this process hearing and alive whatever the engine is
// delivering at that moment.

#include "TestDatabase.h"
#include "TestMain.h"
#include "db/DatabaseEvents.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

QString poster()
{
    return QDir(qEnvironmentVariable("CORVALIS_BINARY_DIR")).filePath(QStringLiteral("tests/platform/event_poster"));
}

void spin(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents();
}

} // namespace

class tst_DatabaseEvents : public QObject
{
    Q_OBJECT
private slots:
    void hearsAnotherWorkstationsCommit();
    void listenersComeAndGoWhileAnotherWorkstationWrites();
};

// How long a delivery may take before the test calls it lost: generous, as
// two test programs may share the machine's cores with a build.
constexpr int EventWaitMs = 30000;

void tst_DatabaseEvents::hearsAnotherWorkstationsCommit()
{
    TestDatabase db;
    DatabaseEvents events(db.connection(), {DatabaseEvents::Leitos});
    QVERIFY(events.isSubscribed());
    QSignalSpy heard(&events, &DatabaseEvents::changed);
    spin(300);
    heard.clear();

    QProcess other;
    other.start(poster(), {db.mainTarget().path, QStringLiteral("1")});
    QVERIFY(other.waitForFinished(60000));
    QVERIFY2(other.exitCode() == 0, other.readAllStandardError().constData());
    QTRY_VERIFY_WITH_TIMEOUT(heard.count() >= 1, EventWaitMs);
}

// Before the listeners kept their subscriptions, a cancel that met a delivery
// in flight ended the process within seconds of this loop.
void tst_DatabaseEvents::listenersComeAndGoWhileAnotherWorkstationWrites()
{
    TestDatabase db;
    Connection &c = db.connection();
    QProcess other;
    other.start(poster(), {db.mainTarget().path, QStringLiteral("100000")});
    QVERIFY(other.waitForStarted());

    QElapsedTimer clock;
    clock.start();
    for (int i = 0; clock.elapsed() < 4000; ++i) {
        // A screen of this workstation opens and closes...
        {
            DatabaseEvents screen(c, {DatabaseEvents::Leitos});
            spin(2);
        }
        // ... and a connection that listened closes.
        Connection second(QStringLiteral("segunda-%1").arg(i), db.mainTarget());
        second.open();
        DatabaseEvents screen(second, {DatabaseEvents::Leitos});
        spin(2);
    }
    QVERIFY2(other.state() == QProcess::Running, other.readAllStandardError().constData());

    DatabaseEvents board(c, {DatabaseEvents::Leitos});
    QSignalSpy heard(&board, &DatabaseEvents::changed);
    QTRY_VERIFY_WITH_TIMEOUT(heard.count() >= 1, EventWaitMs);
    other.kill();
    other.waitForFinished();
}

CORVALIS_TEST_GUILESS_MAIN(tst_DatabaseEvents)
#include "tst_DatabaseEvents.moc"
