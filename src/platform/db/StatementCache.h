#pragma once

#include <QString>

#include <memory>

namespace corvalis {

struct PreparedStatement;

// The statements one attachment keeps prepared from one transaction to the
// next, by their text, the least recently used dropped past the capacity.
// Firebird 3 keeps no prepared statement of its own, and preparing is a good
// part of what a short write costs.
//
// The statements are valid while the attachment is and while the tables and
// routines they name are as they were: the transaction using the cache
// compares the schema's change count (INT_ESQUEMA_VERSAO, moved by every
// definition statement) with the one the statements were prepared under, and
// clears the cache when it moved. The owner frees them before it detaches.
class StatementCache
{
public:
    static constexpr int DefaultCapacity = 64;

    explicit StatementCache(int capacity = DefaultCapacity);
    ~StatementCache(); // frees the statements: their attachment must be open
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // The statement kept for `sql`, now the most recently used; null if none.
    PreparedStatement *find(const QString &sql);
    // Keeps a statement; answers it, still owned by the cache.
    PreparedStatement *keep(const QString &sql, std::unique_ptr<PreparedStatement> statement);
    // Frees the statement of `sql`, if any.
    void evict(const QString &sql);
    // Frees every statement but the one of `except`; their attachment is
    // still open.
    void clear(const QString &except = {});
    // Forgets every statement without a call to the engine: their
    // attachment is gone (closed, or another one took its place).
    void abandon();
    int size() const;

    // The attachment (isc_db_handle) the statements belong to; 0 for none.
    unsigned attachment() const { return m_attachment; }
    void setAttachment(unsigned attachment) { m_attachment = attachment; }
    // The schema's change count they were prepared under; -1 for unknown.
    qint64 schemaStamp() const { return m_stamp; }
    void setSchemaStamp(qint64 stamp) { m_stamp = stamp; }

    // How many statements were prepared to be run through this cache since
    // it was made (kept or not), for tests and benchmarks.
    int prepareCount() const { return m_prepares; }
    void countPrepare() { ++m_prepares; }

private:
    struct Entries;
    std::unique_ptr<Entries> m_entries;
    int m_capacity;
    unsigned m_attachment = 0;
    qint64 m_stamp = -1;
    int m_prepares = 0;
};

} // namespace corvalis
