#pragma once

#include "Connection.h"
#include "DatabaseError.h"

#include <QThread>

namespace corvalis {

// Runs a write operation again when the engine refused it because another
// workstation held the same rows (a lock or update conflict): the next run
// starts a new transaction and its checks see what the other one wrote.
// Inside an outer transaction nothing is retried: the outer one must.
template<typename Operation> auto retryOnLockConflict(Connection &connection, Operation operation, int attempts = 5)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return operation();
        } catch (const DatabaseError &error) {
            if (!error.isLockConflict() || attempt >= attempts || connection.inTransaction())
                throw;
            QThread::msleep(unsigned(20 * attempt));
        }
    }
}

} // namespace corvalis
