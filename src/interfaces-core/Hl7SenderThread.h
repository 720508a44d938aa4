#pragma once

#include "db/DatabaseTarget.h"

#include <QThread>

#include <atomic>

namespace corvalis {

// The sender as a thread of the program, on its own connection, for the one
// workstation that delivers the outbox (started with --hl7-sender). Stops
// and waits for the thread when destroyed.
class Hl7SenderThread : public QThread
{
    Q_OBJECT
public:
    explicit Hl7SenderThread(DatabaseTarget target, QObject *parent = nullptr);
    ~Hl7SenderThread() override;

    void stop();

protected:
    void run() override;

private:
    DatabaseTarget m_target;
    std::atomic_bool m_stop {false};
};

} // namespace corvalis
