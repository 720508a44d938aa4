/*
 * Forwards single statements to the connection and runs a list of statements as one Transaction,
 * reporting progress by block.
 */
#include "DataAccess.h"

#include "db/Connection.h"

namespace corvalis {

DataAccess::DataAccess(Connection &connection)
    : m_connection(connection)
{ }

void DataAccess::ExecQuery(const QString &sql, const QVariantList &values)
{
    m_connection.execute(sql, values);
}

void DataAccess::ExecQuery(const QList<SqlStatement> &statements, int blockSize, const Progress &progress)
{
    const int total = int(statements.size());
    // A blockSize of 0 or less makes the whole list one block. Example: 450 statements in blocks
    // of 200 report 200, 400 and then 450.
    const int block = blockSize > 0 ? blockSize : total;
    // An exception from execute leaves the loop before commit is reached. An empty list runs
    // nothing, reports nothing and still commits.
    Transaction transaction(m_connection);
    for (int i = 0; i < total; ++i) {
        m_connection.execute(statements.at(i).sql, statements.at(i).values);
        if (progress && ((i + 1) % block == 0 || i + 1 == total))
            progress(i + 1, total);
    }
    transaction.commit();
}

QVariant DataAccess::ResultValue(const QString &sql, const QVariantList &values)
{
    return m_connection.scalar(sql, values);
}

RowSet DataAccess::createSimpleDS(const QString &sql, const QVariantList &values)
{
    return m_connection.select(sql, values);
}

} // namespace corvalis
