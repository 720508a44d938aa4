/*
 * Keeps one running copy per user and key, and lets another process send it text commands. acquire
 * takes a lock file in the user's runtime folder, then listens on a local socket beside it.
 * readCommand answers each line from a client of the same user with Answer and emits
 * commandReceived. sendCommand is the client side: it connects, checks the peer's user, writes one
 * line and expects Answer back. The lock and socket names both come from defaultKey, so
 * CORVALIS_INSTANCE_KEY keeps copies with different keys apart.
 */
#include "TadpInstanceControl.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/socket.h>
#include <unistd.h>

namespace corvalis {

const QString TadpInstanceControl::CloseAllCommand = QStringLiteral("ENCERRAR");
const QByteArray TadpInstanceControl::Answer = QByteArrayLiteral("OK corvalis-internacao");

namespace {

QString runtimeDir()
{
    // Qt makes the folder (mode 0700) when XDG_RUNTIME_DIR is not set.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime location, a per-user folder under the temporary directory is used, named
    // with the numeric user id.
    if (dir.isEmpty())
        dir = QDir(QDir::tempPath()).filePath(QStringLiteral("corvalis-%1").arg(getuid()));
    QDir().mkpath(dir);
    return dir;
}

} // namespace

TadpInstanceControl::TadpInstanceControl(QObject *parent)
    : QObject(parent)
{ }

TadpInstanceControl::~TadpInstanceControl() = default;

QString TadpInstanceControl::defaultKey()
{
    const QString key = qEnvironmentVariable("CORVALIS_INSTANCE_KEY");
    return key.isEmpty() ? QStringLiteral("corvalis-internacao") : key;
}

QString TadpInstanceControl::lockFilePath()
{
    return QDir(runtimeDir()).filePath(defaultKey() + QStringLiteral(".lock"));
}

QString TadpInstanceControl::socketPath()
{
    return QDir(runtimeDir()).filePath(defaultKey() + QStringLiteral(".socket"));
}

bool TadpInstanceControl::peerIsThisUser(const QLocalSocket &socket)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    // SO_PEERCRED gives the credentials of the process at the other end of the Unix socket; if
    // they cannot be read, the peer counts as another user.
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == getuid();
}

bool TadpInstanceControl::acquire()
{
    m_lock = std::make_unique<QLockFile>(lockFilePath());
    m_lock->setStaleLockTime(0); // a lock left by a crashed copy is taken over
    // tryLock waits up to 100 ms; false means another live copy holds the lock, and then no server
    // is started.
    if (!m_lock->tryLock(100))
        return false;

    const QString path = socketPath();
    m_server = new QLocalServer(this);
    // UserAccessOption restricts the socket file to its owner.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path); // a socket file left by a crashed copy
    // A failed listen is only logged: the lock is still held, so this copy stays the single
    // instance but cannot receive commands.
    if (!m_server->listen(path))
        qWarning("instance control: cannot listen on %s", qPrintable(path));
    connect(m_server, &QLocalServer::newConnection, this, &TadpInstanceControl::readCommand);
    return true;
}

void TadpInstanceControl::readCommand()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Each socket deletes itself on disconnect, including the ones aborted just below.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        // Every complete line gets Answer back before commandReceived is emitted, so the sender
        // receives its reply before the command is handled.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                const QString command = QString::fromUtf8(socket->readLine()).trimmed();
                socket->write(Answer + '\n');
                socket->flush();
                emit commandReceived(command);
            }
        });
    }
}

bool TadpInstanceControl::sendCommand(const QString &command, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    // The client waits 2 s to connect, then 5 s for the reply.
    if (!socket.waitForConnected(2000))
        return fail(QStringLiteral("Nenhuma cópia do sistema está em execução neste computador."));
    if (!peerIsThisUser(socket))
        return fail(QStringLiteral("O programa que atendeu não pertence a este usuário; nada foi enviado."));
    socket.write(command.toUtf8() + '\n');
    socket.flush();
    if (!socket.waitForReadyRead(5000))
        return fail(QStringLiteral("A cópia em execução não respondeu."));
    // Only the first line read is compared with Answer, after trimming.
    if (socket.readLine().trimmed() != Answer)
        return fail(QStringLiteral("O programa que atendeu não é uma cópia deste sistema."));
    return true;
}

} // namespace corvalis
