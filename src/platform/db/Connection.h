#pragma once

#include "DatabaseTarget.h"
#include "RowSet.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <memory>

namespace corvalis {

class ClientTransaction;
class EventChannel;
class StatementCache;

// One open connection to one database, on the thread that opened it.
//
// Every value reaches the engine as a bound parameter ("?" placeholders).
// Statements outside a transaction commit on their own; a Transaction groups
// the statements of one operation so that they are written all or nothing.
//
// Writes wait a limited time for rows another workstation holds (the lock
// timeout): a transaction, and a write outside one, then fails with
// DatabaseError::isLockTimeout() having written nothing, instead of hanging
// as long as the other workstation does.
class Connection
{
public:
    static constexpr int DefaultLockTimeoutSeconds = 10;

    Connection(const QString &connectionName, const DatabaseTarget &target);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens the connection. Throws DatabaseError with a message for the user.
    void open();
    void close();
    bool isOpen() const;
    // Whether the database answers a trivial question now: false when the
    // connection was lost (the server went away, the network failed).
    bool answers();

    const QString &name() const { return m_name; }
    const DatabaseTarget &target() const { return m_target; }
    QSqlDatabase database() const;

    // Runs one statement; answers the number of rows it changed.
    int execute(const QString &sql, const QVariantList &values = {});
    // Runs a query and copies its rows.
    RowSet select(const QString &sql, const QVariantList &values = {});
    // First column of the first row, or a null value when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    // Runs a definition statement exactly as written (procedure bodies use
    // ":name" for their own variables, which must not be taken as parameters).
    void executeDefinition(const QString &sql);

    // Transactions; prefer the Transaction guard. Nested begins join the
    // outermost transaction, which alone commits.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_depth > 0; }

    // The events this workstation hears from the same database, on an
    // attachment of their own opened at the first call and closed with this
    // connection. Throws DatabaseError when it cannot attach.
    EventChannel &events();

    // True when the engine runs inside this process (no server).
    bool isEmbeddedEngine();

    // Seconds a write waits for a row another transaction holds (0: it does
    // not wait); taken by the next transaction begun.
    void setLockTimeout(int seconds) { m_lockTimeout = seconds; }
    int lockTimeout() const { return m_lockTimeout; }

    // How many statements the transactions of this connection have
    // prepared since it was made: a statement run again by a later
    // transaction is not prepared again (tests and benchmarks read it).
    int statementsPrepared() const;
    // Whether statements stay prepared from one transaction to the next (on
    // by default; off, each transaction prepares its own, as a benchmark
    // compares).
    void setStatementReuse(bool on);

private:
    QString m_name;
    DatabaseTarget m_target;
    int m_depth = 0;
    bool m_doomed = false;
    int m_lockTimeout = DefaultLockTimeoutSeconds;
    std::unique_ptr<ClientTransaction> m_transaction;
    std::unique_ptr<EventChannel> m_events;
    // The statements the attachment keeps prepared between transactions;
    // freed before it detaches.
    std::unique_ptr<StatementCache> m_statements;
    bool m_reuseStatements = true;
};

// Groups the statements of one write operation: commits on commit(), rolls
// back when it goes out of scope without commit (an exception, an early return).
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    Connection &m_connection;
    bool m_done = false;
};

} // namespace corvalis
