#pragma once

#include "db/DatabaseTarget.h"

class QWidget;

namespace corvalis {

// Waits for a database server before the program opens its connection on the
// window's thread: the probe runs on a thread of its own, bounded, while a
// small dialog says what is awaited and lets the clerk give up. A server out
// of reach is told within seconds instead of after the network's own timeout,
// and the program answers its window system meanwhile.
class ServerWait
{
public:
    enum class Outcome { Reachable, Unreachable, GivenUp };

    static constexpr auto CancelText = "Cancelar";

    // An embedded database answers Reachable at once, without a thread.
    static Outcome untilReachable(const DatabaseTarget &target, int timeoutMs, QWidget *parent = nullptr);
    // The text the dialog shows while it waits.
    static QString waitingText(const DatabaseTarget &target);
};

} // namespace corvalis
