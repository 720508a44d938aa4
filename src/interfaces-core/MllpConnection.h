#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QTcpSocket;

namespace corvalis {

// One MLLP connection to a peer: a message framed as <VT> message <FS><CR>,
// answered by one framed acknowledgement. Blocking, for a sender thread or
// a service; reconnects on the next exchange after a failure.
class MllpConnection
{
public:
    MllpConnection(QString host, int port, int timeoutMs = 10000);
    ~MllpConnection();

    // Sends one message and answers the peer's acknowledgement (without its
    // frame); empty with error() set when the peer could not be reached,
    // closed the connection or did not answer in time.
    QByteArray exchange(const QByteArray &message);
    const QString &error() const { return m_error; }
    void close();

    static QByteArray frame(const QByteArray &message);

private:
    bool ensureConnected();

    QString m_host;
    int m_port;
    int m_timeoutMs;
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_buffer;
    QString m_error;
};

} // namespace corvalis
