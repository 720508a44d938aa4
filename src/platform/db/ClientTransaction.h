#pragma once

#include "RowSet.h"

#include <QSqlDatabase>
#include <QVariantList>

#include <memory>

namespace corvalis {

class StatementCache;

// A write transaction on the attachment that Qt's Firebird driver opened,
// started and run through Firebird's client library, because Qt's driver
// starts every transaction waiting on locks with no end: a workstation that
// hangs inside a write would hold the others on the same rows for ever.
// This one waits at most the lock timeout and then fails with an error that
// DatabaseError::isLockTimeout() recognises, having written nothing.
//
// Statements run inside it take "?" parameters and answer the values Qt's
// driver would (see ClientSqlda), so callers cannot tell the paths apart.
// Given the attachment's StatementCache, it runs statements prepared by the
// attachment's earlier transactions and leaves the ones it prepares there;
// without one, it keeps them only while it lasts.
class ClientTransaction
{
public:
    // Snapshot, read-write; waits `lockTimeoutSeconds` for a row another
    // transaction holds (0: does not wait). Throws DatabaseError.
    ClientTransaction(const QSqlDatabase &database, int lockTimeoutSeconds, StatementCache *statements = nullptr);
    ~ClientTransaction(); // rolls back what was not committed
    ClientTransaction(const ClientTransaction &) = delete;
    ClientTransaction &operator=(const ClientTransaction &) = delete;

    // Runs one statement; answers the rows it inserted, changed or deleted.
    int execute(const QString &sql, const QVariantList &values = {});
    // Runs a query (or a statement with RETURNING) and copies its rows.
    RowSet select(const QString &sql, const QVariantList &values = {});
    // Runs a definition statement exactly as written (no parameters); the
    // statements kept prepared on the attachment are freed first.
    void executeImmediate(const QString &sql);

    // A commit that fails rolls back; both leave the transaction ended.
    void commit();
    void rollback(); // never throws

private:
    struct Handles;
    RowSet run(const QString &sql, const QVariantList &values, int *affected);
    RowSet runOn(StatementCache &cache, const QString &sql, const QVariantList &values, int *affected);
    // The cache this transaction runs its statements through.
    StatementCache &cache();
    // Whether a transaction of the database is running now.
    static bool stillRunning(const QSqlDatabase &database, qint64 transaction);

    std::unique_ptr<Handles> m_handles;
};

} // namespace corvalis
