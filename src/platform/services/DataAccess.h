#pragma once

#include "SqlStatement.h"
#include "db/RowSet.h"

#include <QList>

#include <functional>

namespace corvalis {

class Connection;

// The statement helpers every screen and operation uses.
class DataAccess
{
public:
    using Progress = std::function<void(int done, int total)>;

    explicit DataAccess(Connection &connection);

    // One statement with its values bound in order; a failure throws
    // DatabaseError.
    void ExecQuery(const QString &sql, const QVariantList &values = {});
    // A list of statements run in order inside one transaction: all are
    // written or none. The progress callback is told after every block of
    // blockSize statements.
    void ExecQuery(const QList<SqlStatement> &statements, int blockSize = 200, const Progress &progress = {});

    // First column of the first row, or a null value when there is no row.
    QVariant ResultValue(const QString &sql, const QVariantList &values = {});
    // A read-only copy of a query's rows; the query itself is released at once.
    RowSet createSimpleDS(const QString &sql, const QVariantList &values = {});

    Connection &connection() const { return m_connection; }

private:
    Connection &m_connection;
};

} // namespace corvalis
