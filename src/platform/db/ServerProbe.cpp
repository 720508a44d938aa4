#include "ServerProbe.h"

#include <QTcpSocket>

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

} // namespace corvalis
