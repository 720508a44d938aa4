#pragma once

#include "DatabaseTarget.h"

#include <QObject>

#include <functional>

namespace corvalis {

// Whether the database server of a target takes a network connection, within
// a bounded wait. Any thread may ask (it touches no database connection), so
// a watch can wait for an unreachable server away from the window's thread
// instead of through a statement that blocks for the network's own timeout.
// An embedded database has no server and always answers true.
class ServerProbe
{
public:
    static constexpr int DefaultTimeoutMs = 3000;

    static bool reachable(const DatabaseTarget &target, int timeoutMs = DefaultTimeoutMs);

    // Asks on a thread of its own and returns at once; `answer` runs later on
    // `context`'s thread, never if `context` is gone by then. The window's
    // thread keeps serving events while a server out of reach is waited for.
    static void ask(const DatabaseTarget &target, QObject *context, std::function<void(bool)> answer,
                    int timeoutMs = DefaultTimeoutMs);
};

} // namespace corvalis
