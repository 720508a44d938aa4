#pragma once

#include <QList>
#include <QString>

namespace corvalis {

class Connection;

// The rows of every table of a database, read in one snapshot: what a
// restored database is checked against.
class DatabaseCensus
{
public:
    struct Table
    {
        QString name;
        qint64 rows = 0;
        bool operator==(const Table &other) const = default;
    };

    explicit DatabaseCensus(Connection &connection);

    // The user tables (no views, no system tables), by name.
    QList<Table> count();

private:
    Connection &m_connection;
};

} // namespace corvalis
