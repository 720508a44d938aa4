#include "TadpInstanceControl.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace corvalis {

const QString TadpInstanceControl::CloseAllCommand = QStringLiteral("ENCERRAR");

TadpInstanceControl::TadpInstanceControl(QObject *parent)
    : QObject(parent)
{ }

TadpInstanceControl::~TadpInstanceControl() = default;

QString TadpInstanceControl::defaultKey()
{
    const QString key = qEnvironmentVariable("CORVALIS_INSTANCE_KEY");
    return key.isEmpty() ? QStringLiteral("corvalis-internacao") : key;
}

bool TadpInstanceControl::acquire()
{
    const QString key = defaultKey();
    m_lock = std::make_unique<QLockFile>(QDir(QDir::tempPath()).filePath(key + QStringLiteral(".lock")));
    m_lock->setStaleLockTime(0); // a lock left by a crashed copy is taken over
    if (!m_lock->tryLock(100))
        return false;

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(key); // a socket file left by a crashed copy
    if (!m_server->listen(key))
        qWarning("instance control: cannot listen on %s", qPrintable(key));
    connect(m_server, &QLocalServer::newConnection, this, &TadpInstanceControl::readCommand);
    return true;
}

void TadpInstanceControl::readCommand()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                const QString command = QString::fromUtf8(socket->readLine()).trimmed();
                socket->write("OK\n");
                socket->flush();
                emit commandReceived(command);
            }
        });
    }
}

bool TadpInstanceControl::sendCommand(const QString &command, QString *error)
{
    QLocalSocket socket;
    socket.connectToServer(defaultKey());
    if (!socket.waitForConnected(2000)) {
        if (error)
            *error = QStringLiteral("Nenhuma cópia do sistema está em execução neste computador.");
        return false;
    }
    socket.write(command.toUtf8() + '\n');
    socket.flush();
    if (!socket.waitForReadyRead(5000)) {
        if (error)
            *error = QStringLiteral("A cópia em execução não respondeu.");
        return false;
    }
    return socket.readLine().trimmed() == "OK";
}

} // namespace corvalis
