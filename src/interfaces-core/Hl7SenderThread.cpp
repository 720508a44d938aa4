/*
 * Runs an Hl7Sender on its own thread and connection, opening the connection again after an error
 * until stop() is called. stop() sets the atomic flag that the sender's loop checks between naps,
 * then waits for run() to return; the destructor calls it.
 */
#include "Hl7SenderThread.h"

#include "Hl7Sender.h"
#include "db/Connection.h"

namespace corvalis {

Hl7SenderThread::Hl7SenderThread(DatabaseTarget target, QObject *parent)
    : QThread(parent)
    , m_target(std::move(target))
{ }

Hl7SenderThread::~Hl7SenderThread()
{
    stop();
}

void Hl7SenderThread::stop()
{
    m_stop.store(true);
    wait();
}

void Hl7SenderThread::run()
{
    // A lost connection is opened again after a pause; the sender itself
    // retries the peers.
    while (!m_stop.load()) {
        try {
            // The object's address makes the connection name differ from that of any other sender
            // thread alive at the same time.
            Connection connection(QStringLiteral("hl7-sender-%1").arg(quintptr(this)), m_target);
            connection.open();
            // The sender's run() returns only once m_stop is set; an error opening the connection
            // lands in the catch below.
            Hl7Sender(connection, [](const QString &problem) { qWarning("HL7: %s", qPrintable(problem)); }).run(m_stop);
        } catch (const std::exception &error) {
            qWarning("HL7: %s", error.what());
            // Waits about five seconds before reconnecting, in 50 ms steps so that stop() is seen
            // soon.
            for (int slept = 0; slept < 5000 && !m_stop.load(); slept += 50)
                QThread::msleep(50);
        }
    }
}

} // namespace corvalis
