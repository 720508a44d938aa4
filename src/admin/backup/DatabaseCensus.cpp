#include "DatabaseCensus.h"

#include "db/Connection.h"

namespace corvalis {

DatabaseCensus::DatabaseCensus(Connection &connection)
    : m_connection(connection)
{ }

QList<DatabaseCensus::Table> DatabaseCensus::count()
{
    // One transaction, so every count sees the same moment.
    Transaction snapshot(m_connection);
    const RowSet names
        = m_connection.select(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL "
                                             "AND RDB$RELATION_TYPE = 0 ORDER BY 1"));
    QList<Table> tables;
    for (const QVariantList &row : names.rows()) {
        Table table;
        table.name = row.at(0).toString();
        // The name comes from the catalogue; quoted as an identifier all the same.
        QString quoted = table.name;
        quoted.replace(u'"', QStringLiteral("\"\""));
        table.rows = m_connection.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(quoted)).toLongLong();
        tables << table;
    }
    snapshot.commit();
    return tables;
}

} // namespace corvalis
