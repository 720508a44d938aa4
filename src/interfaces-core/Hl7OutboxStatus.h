#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace corvalis {

class Connection;

// What the outbox holds for the configured peers, for the screen that shows
// what is pending.
class Hl7OutboxStatus
{
public:
    struct Peer
    {
        QString key; // "host:port"
        int pending = 0; // messages of its events not yet acknowledged
        QDateTime lastDelivery;
        int failures = 0; // attempts failed in a row
        QString error; // why the last attempt failed
    };
    struct Message
    {
        int id = 0;
        QString controlId;
        QString event;
        int admission = 0;
        QDateTime registered;
    };

    explicit Hl7OutboxStatus(Connection &connection);

    bool enabled();
    // The configured peers, in the order of the setting.
    QList<Peer> peers();
    // The messages some configured peer has not acknowledged yet, oldest
    // first, at most `limit`.
    QList<Message> pending(int limit = 500);

private:
    Connection &m_c;
};

} // namespace corvalis
