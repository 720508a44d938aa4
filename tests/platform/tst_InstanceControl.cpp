// One running copy per user: where the lock and the socket live, and that a
// close request is answered only by this user's own program.

#include "TestMain.h"
#include "system/TadpInstanceControl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <unistd.h>

using namespace corvalis;

// Drives TadpInstanceControl against the real per-user runtime folder, with a separate helper
// program playing the listeners that must be refused.
class tst_InstanceControl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void lockAndSocketAreTheUsers();
    void aListenerThatIsNotTheProgramIsRefused();
    void anotherUsersListenerIsRefused();
    void theRunningCopyAnswers();

private:
    QString listener() const;
};

void tst_InstanceControl::initTestCase()
{
    // Gives every run its own instance key built from the process id, e.g. corvalis-instancia-4321
    // for pid 4321, set before any slot asks for a path or takes the lock.
    qputenv("CORVALIS_INSTANCE_KEY", QStringLiteral("corvalis-instancia-%1").arg(getpid()).toUtf8());
}

QString tst_InstanceControl::listener() const
{
    // The helper sits under the build folder named by CORVALIS_BINARY_DIR; with that variable
    // unset the result is the relative path tests/platform/instance_listener.
    return QDir(qEnvironmentVariable("CORVALIS_BINARY_DIR"))
        .filePath(QStringLiteral("tests/platform/instance_listener"));
}

void tst_InstanceControl::lockAndSocketAreTheUsers()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QVERIFY(!runtime.isEmpty());
    // The lock file's absolutePath is compared with the folder's absoluteFilePath, so the file
    // must sit directly in the runtime folder and not in a subfolder of it.
    QCOMPARE(QFileInfo(TadpInstanceControl::lockFilePath()).absolutePath(), QFileInfo(runtime).absoluteFilePath());
    QCOMPARE(QFileInfo(TadpInstanceControl::socketPath()).absolutePath(), QFileInfo(runtime).absoluteFilePath());
    // Not the temporary folder every user shares.
    QVERIFY(QFileInfo(TadpInstanceControl::lockFilePath()).absolutePath() != QDir::tempPath());
    // The runtime folder itself must belong to the user running the test.
    QCOMPARE(QFileInfo(runtime).ownerId(), uint(getuid()));
}

void tst_InstanceControl::aListenerThatIsNotTheProgramIsRefused()
{
    QProcess other;
    // The helper listens on the program's socket path but replies "OK", which is not the program's
    // answer, so the reply check is what must refuse it.
    other.start(listener(), {TadpInstanceControl::socketPath(), QStringLiteral("OK")});
    QTRY_VERIFY(QFileInfo::exists(TadpInstanceControl::socketPath()));
    QString error;
    // sendCommand reports failure through its return value and writes the reason into error.
    QVERIFY(!TadpInstanceControl::sendCommand(TadpInstanceControl::CloseAllCommand, &error));
    QCOMPARE(error, QStringLiteral("O programa que atendeu não é uma cópia deste sistema."));
    other.kill();
    other.waitForFinished();
}

void tst_InstanceControl::anotherUsersListenerIsRefused()
{
    // Starting a process under another user id through setpriv needs root.
    if (geteuid() != 0)
        QSKIP("another user's program needs root to be started as that user");
    // A program of user "nobody" listens in a folder anyone may write,
    // answering as ours would; its socket is then put where this user's
    // running copy would listen (a socket keeps its listener when renamed).
    QTemporaryDir shared;
    // In Qt's permission flags 0x7777 sets read, write and execute for owner, user, group and
    // others, so user 65534 can create its socket here.
    QFile::setPermissions(shared.path(), QFileDevice::Permissions(0x7777));
    const QString copy = shared.filePath(QStringLiteral("instance_listener"));
    QVERIFY(QFile::copy(listener(), copy));
    // Others may read and run the copy, which is what the other user needs to start it.
    QFile::setPermissions(copy, QFileDevice::Permissions(0x7555));
    const QString socket = shared.filePath(QStringLiteral("alheio.socket"));
    QProcess nobody;
    // The copy replies with the program's own Answer, so the socket's owner is the only thing left
    // that can tell it apart.
    nobody.start(QStringLiteral("setpriv"),
                 {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                  copy, socket, QString::fromUtf8(TadpInstanceControl::Answer)});
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 10000);
    // QFile::rename fails when the target exists, so any socket already at that path is removed
    // first.
    QFile::remove(TadpInstanceControl::socketPath());
    QVERIFY(QFile::rename(socket, TadpInstanceControl::socketPath()));
    QString error;
    // The result is kept and checked only after the helper is killed and the socket removed,
    // because a failing QVERIFY returns at once and would skip that cleanup.
    const bool sent = TadpInstanceControl::sendCommand(TadpInstanceControl::CloseAllCommand, &error);
    nobody.kill();
    nobody.waitForFinished();
    QFile::remove(TadpInstanceControl::socketPath());
    QVERIFY(!sent);
    QCOMPARE(error, QStringLiteral("O programa que atendeu não pertence a este usuário; nada foi enviado."));
}

void tst_InstanceControl::theRunningCopyAnswers()
{
    TadpInstanceControl running;
    // The first acquire takes the lock; the second must fail while the first still holds it.
    QVERIFY(running.acquire());
    TadpInstanceControl second;
    QVERIFY(!second.acquire());
    QSignalSpy received(&running, &TadpInstanceControl::commandReceived);
    bool sent = false;
    // sendCommand waits for the reply, so it runs on its own thread while QTRY_VERIFY spins the
    // event loop that lets running accept the connection and emit commandReceived.
    QThread *sender
        = QThread::create([&sent] { sent = TadpInstanceControl::sendCommand(TadpInstanceControl::CloseAllCommand); });
    sender->start();
    QTRY_VERIFY(sender->isFinished());
    delete sender;
    QVERIFY(sent);
    // Exactly one command arrives, and its first argument is CloseAllCommand.
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.first().first().toString(), TadpInstanceControl::CloseAllCommand);
}

CORVALIS_TEST_GUILESS_MAIN(tst_InstanceControl)
#include "tst_InstanceControl.moc"
