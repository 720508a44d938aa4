#pragma once

#include "DatabaseError.h"
#include "DatabaseTarget.h"

namespace corvalis {

// Turns the engine's text about a failed attach or create into a message a
// clerk or an administrator can act on.
class ConnectionFailure
{
public:
    enum Action { Opening, Creating };

    static DatabaseError classify(const QString &engineText, const DatabaseTarget &target, Action action);
    // The server of `target` took no connection.
    static DatabaseError unreachable(const DatabaseTarget &target, const QString &engineText = {});
};

} // namespace corvalis
