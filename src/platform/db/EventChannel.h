#pragma once

#include "DatabaseTarget.h"

#include <QHash>
#include <QObject>
#include <QString>

namespace corvalis {

// The events one workstation hears, on an attachment of their own to the
// database of a connection (embedded or through a server).
//
// Each name is queued with the engine and queued again after every
// delivery, from this object's thread. The engine delivers on a thread of its
// own and may still be delivering to a subscription that is being cancelled
// (the client library then calls into memory it has freed, which ends the
// process): the objects the engine calls back are therefore ours, they stay
// alive for the life of the process, and they ignore whatever arrives after
// their channel has closed.
class EventChannel : public QObject
{
    Q_OBJECT
public:
    // Attaches to the database. Throws DatabaseError when it cannot.
    explicit EventChannel(const DatabaseTarget &target, QObject *parent = nullptr);
    // Cancels every subscription and detaches.
    ~EventChannel() override;
    EventChannel(const EventChannel &) = delete;
    EventChannel &operator=(const EventChannel &) = delete;

    // Hears the name from now on; false when the engine refused it. A name
    // is taken once, whoever asks again.
    bool subscribe(const QString &name);

signals:
    // Another transaction that posted the name has committed.
    void notification(const QString &name);

private:
    struct Subscription;
    Q_INVOKABLE void deliver(const QString &name);
    bool queue(Subscription &subscription);

    void *m_attachment = nullptr;
    QHash<QString, Subscription *> m_subscriptions;
};

} // namespace corvalis
