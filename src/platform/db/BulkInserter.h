#pragma once

#include "DatabaseTarget.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>

namespace corvalis {

// Loads many rows fast, through Firebird's client library on an attachment
// of its own: each statement is prepared once and executed per row, all in
// one transaction. Qt's driver closes the statement before every execute and
// is several times slower per row, so imports and generated history come
// here; interactive work stays on Connection.
class BulkInserter
{
public:
    explicit BulkInserter(const DatabaseTarget &target);
    ~BulkInserter();
    BulkInserter(const BulkInserter &) = delete;
    BulkInserter &operator=(const BulkInserter &) = delete;

    // Throws DatabaseError. Starts the transaction.
    void open();
    // Commits everything written; the inserter can go on in a new transaction.
    void commit();
    void rollback();

    // Prepares a statement with "?" parameters; answers its handle.
    int prepare(const QString &sql);
    // Runs a prepared statement with values converted to its parameters' types
    // (a QByteArray given for a text parameter is taken as UTF-8).
    void execute(int statement, const QVariantList &values);
    // Rows the last run of a statement inserted, updated or deleted.
    qint64 affectedRows(int statement);

    qint64 rowsWritten() const { return m_rows; }

private:
    struct Statement;
    struct Handles;
    [[noreturn]] void fail(const QString &what);

    DatabaseTarget m_target;
    std::unique_ptr<Handles> m_handles;
    QList<std::shared_ptr<Statement>> m_statements;
    qint64 m_rows = 0;
};

} // namespace corvalis
