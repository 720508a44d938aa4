/*
 * Keeps prepared statements by their SQL text and drops the least recently used first. A list owns
 * them, most recent first, and a hash map points from the text into the list. Dropping an entry
 * destroys its statement and frees its handle.
 */
#include "StatementCache.h"

#include "PreparedStatement.h"

#include <list>
#include <unordered_map>
#include <utility>

namespace corvalis {

struct StatementCache::Entries
{
    using Entry = std::pair<QString, std::unique_ptr<PreparedStatement>>;
    std::list<Entry> order; // most recently used first
    std::unordered_map<QString, std::list<Entry>::iterator> bySql;
};

StatementCache::StatementCache(int capacity)
    : m_entries(std::make_unique<Entries>())
    , m_capacity(qMax(1, capacity))
{ }

StatementCache::~StatementCache()
{
    clear();
}

PreparedStatement *StatementCache::find(const QString &sql)
{
    const auto found = m_entries->bySql.find(sql);
    if (found == m_entries->bySql.end())
        return nullptr;
    // Moving the found entry to the front leaves the map's iterator valid.
    m_entries->order.splice(m_entries->order.begin(), m_entries->order, found->second);
    return found->second->second.get();
}

PreparedStatement *StatementCache::keep(const QString &sql, std::unique_ptr<PreparedStatement> statement)
{
    // A statement already held for the same text is freed first. With capacity 2 holding B then A,
    // keeping C drops A.
    evict(sql);
    while (int(m_entries->order.size()) >= m_capacity) {
        m_entries->bySql.erase(m_entries->order.back().first);
        m_entries->order.pop_back(); // frees it
    }
    m_entries->order.emplace_front(sql, std::move(statement));
    m_entries->bySql.emplace(sql, m_entries->order.begin());
    return m_entries->order.front().second.get();
}

void StatementCache::evict(const QString &sql)
{
    const auto found = m_entries->bySql.find(sql);
    if (found == m_entries->bySql.end())
        return;
    m_entries->order.erase(found->second);
    m_entries->bySql.erase(found);
}

void StatementCache::clear(const QString &except)
{
    std::unique_ptr<PreparedStatement> kept;
    if (const auto found = m_entries->bySql.find(except); !except.isEmpty() && found != m_entries->bySql.end())
        kept = std::move(found->second->second);
    m_entries->bySql.clear();
    m_entries->order.clear();
    m_stamp = -1;
    if (kept)
        keep(except, std::move(kept));
}

void StatementCache::abandon()
{
    // Each handle is forgotten first, so clearing makes no call on an attachment that is gone.
    for (auto &entry : m_entries->order)
        entry.second->abandon();
    clear();
    m_attachment = 0;
}

int StatementCache::size() const
{
    return int(m_entries->order.size());
}

} // namespace corvalis
