/*
 * Sends an HL7 message over a blocking TCP socket with MLLP framing and waits for one framed
 * reply, all under one deadline of m_timeoutMs per exchange. exchange connects lazily through
 * ensureConnected, writes frame(message), then gathers bytes in m_buffer until a start byte
 * followed by the end-block and carriage-return pair shows up. Every failure records a message in
 * m_error and calls close, which drops the socket and the buffer, so the next exchange reconnects
 * from scratch.
 */
#include "MllpConnection.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

namespace corvalis {

namespace {
constexpr char StartBlock = 0x0b;
constexpr char EndBlock = 0x1c;
constexpr char CarriageReturn = 0x0d;
} // namespace

MllpConnection::MllpConnection(QString host, int port, int timeoutMs)
    : m_host(std::move(host))
    , m_port(port)
    , m_timeoutMs(timeoutMs)
{ }

MllpConnection::~MllpConnection() = default;

QByteArray MllpConnection::frame(const QByteArray &message)
{
    QByteArray framed;
    // Three bytes beyond the message: one start byte and the two-byte trailer.
    framed.reserve(message.size() + 3);
    framed.append(StartBlock).append(message).append(EndBlock).append(CarriageReturn);
    return framed;
}

void MllpConnection::close()
{
    if (m_socket) {
        m_socket->abort();
        m_socket.reset();
    }
    m_buffer.clear();
}

bool MllpConnection::ensureConnected()
{
    // A socket in any state other than connected is torn down and replaced.
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
        return true;
    close();
    m_socket = std::make_unique<QTcpSocket>();
    m_socket->connectToHost(m_host, quint16(m_port));
    if (!m_socket->waitForConnected(m_timeoutMs)) {
        m_error = QStringLiteral("Sem conexão com %1:%2: %3").arg(m_host).arg(m_port).arg(m_socket->errorString());
        close();
        return false;
    }
    return true;
}

QByteArray MllpConnection::exchange(const QByteArray &message)
{
    m_error.clear();
    if (!ensureConnected())
        return {};
    // Whatever an earlier, abandoned exchange left is not this answer.
    m_buffer.clear();
    (void)m_socket->readAll();
    m_socket->write(frame(message));
    // One deadline covers both the write and the wait for the answer: with 10000 ms and 3000 spent
    // writing, the read waits at most about 7000.
    QDeadlineTimer deadline(m_timeoutMs);
    while (m_socket->bytesToWrite() > 0) {
        if (!m_socket->waitForBytesWritten(int(deadline.remainingTime()))) {
            m_error
                = QStringLiteral("Falha ao enviar para %1:%2: %3").arg(m_host).arg(m_port).arg(m_socket->errorString());
            close();
            return {};
        }
    }
    for (;;) {
        const qsizetype start = m_buffer.indexOf(StartBlock);
        // The trailer is searched only after the start byte, so stray bytes before it are skipped.
        // With one stray byte, the start byte, three payload bytes and the trailer, start is 1,
        // end is 5 and mid takes the 3 bytes at 2 to 4.
        const qsizetype end = start < 0 ? -1 : m_buffer.indexOf(QByteArrayLiteral("\x1c\r"), start);
        if (end >= 0) {
            const QByteArray answer = m_buffer.mid(start + 1, end - start - 1);
            // Drops the answer and its trailer while keeping anything received after them.
            m_buffer.remove(0, end + 2);
            return answer;
        }
        // At least 1 ms is passed, so the wait stays positive even when the deadline is nearly
        // spent.
        if (deadline.hasExpired() || !m_socket->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            m_error
                = QStringLiteral("Sem confirmação de %1:%2: %3").arg(m_host).arg(m_port).arg(m_socket->errorString());
            close();
            return {};
        }
        m_buffer.append(m_socket->readAll());
    }
}

} // namespace corvalis
