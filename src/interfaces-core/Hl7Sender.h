#pragma once

#include "Hl7Peer.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace corvalis {

class Connection;
class MllpConnection;

// Delivers the outbox to the configured peers, in outbox order, one message
// at a time: a message counts as delivered when the peer acknowledged it,
// and only then does the peer's mark (INT_HL7_ENTREGAS) move past it. A
// sender stopped between the acknowledgement and the mark sends the message
// again after it starts, with the same control id; nothing is skipped.
// A peer that fails is tried again later, waiting longer each time (up to a
// minute); the other peers go on.
class Hl7Sender
{
public:
    using Log = std::function<void(const QString &)>;

    explicit Hl7Sender(Connection &connection, Log log = {});
    ~Hl7Sender();

    // One pass: each peer due gets what it has pending. Answers how many
    // messages were delivered; `failed` is set when some peer failed.
    int deliverPending(bool *failed = nullptr);

    // Passes until `stop`, pausing `idleMs` when there was nothing to do.
    void run(const std::atomic_bool &stop, int idleMs = 1000);

    // The wait before the next attempt after `failures` failures in a row.
    static int backoffMs(int failures);

    // Removes from the outbox, oldest first and at most `limit`, the messages
    // every configured peer has acknowledged that were recorded more than
    // keepDeliveredDays() before `now`; answers how many went. A message some
    // peer has yet to acknowledge stays, however old; with no peer
    // configured nothing counts as delivered. deliverPending() runs it at
    // most once an hour.
    int purgeDelivered(const QDateTime &now, int limit = PurgeLimit);
    // The days a delivered message is kept: the setting, or its default
    // when what is stored is not a number above 0.
    static int keepDeliveredDays(Connection &connection);

    static constexpr int PurgeLimit = 1000;
    static constexpr int PurgeIntervalSeconds = 3600;

    // For a test: how long the sender waits for a peer's answer.
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

private:
    struct PeerState
    {
        std::unique_ptr<MllpConnection> connection;
        int failures = 0;
        QDateTime nextAttempt;
    };

    int deliverTo(const Hl7Peer &peer, PeerState &state, bool &failed);
    void recordFailure(const Hl7Peer &peer, PeerState &state, const QString &error);

    Connection &m_c;
    Log m_log;
    int m_timeoutMs = 10000;
    QHash<QString, std::shared_ptr<PeerState>> m_peers;
    QDateTime m_lastPurge;
};

} // namespace corvalis
