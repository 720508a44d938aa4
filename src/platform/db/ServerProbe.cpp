#include "ServerProbe.h"

#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <memory>

namespace corvalis {

bool ServerProbe::reachable(const DatabaseTarget &target, int timeoutMs)
{
    if (target.isEmbedded())
        return true;
    QTcpSocket socket;
    socket.connectToHost(target.host, quint16(target.port));
    const bool connected = socket.waitForConnected(timeoutMs);
    socket.abort();
    return connected;
}

void ServerProbe::ask(const DatabaseTarget &target, QObject *context, std::function<void(bool)> answer, int timeoutMs)
{
    auto result = std::make_shared<std::atomic_bool>(false);
    QThread *probe = QThread::create([target, timeoutMs, result] { *result = reachable(target, timeoutMs); });
    // The thread object goes once its bounded wait is over, whether or not
    // anyone still listens for the answer.
    QObject::connect(probe, &QThread::finished, probe, &QObject::deleteLater);
    QObject::connect(probe, &QThread::finished, context,
                     [answer = std::move(answer), result] { answer(result->load()); });
    probe->start();
}

} // namespace corvalis
