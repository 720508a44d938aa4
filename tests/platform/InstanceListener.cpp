// Listens on a local socket and answers every command line, as a program
// that is not this user's running copy would: "instance_listener PATH ANSWER".

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 1;
    QLocalServer::removeServer(args.at(1));
    QLocalServer server;
    server.setSocketOptions(QLocalServer::WorldAccessOption);
    if (!server.listen(args.at(1)))
        return 2;
    const QByteArray answer = args.at(2).toUtf8() + '\n';
    QObject::connect(&server, &QLocalServer::newConnection, [&server, answer] {
        while (QLocalSocket *socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, answer] {
                while (socket->canReadLine()) {
                    socket->readLine();
                    socket->write(answer);
                    socket->flush();
                }
            });
        }
    });
    return QCoreApplication::exec();
}
