/*
 * Tests whether table INTERNA has any row by fetching one constant.
 */
#include "OldSystemData.h"

#include "db/Connection.h"

namespace corvalis {

bool OldSystemData::hasAdmissions(Connection &connection)
{
    return connection.scalar(QStringLiteral("SELECT FIRST 1 1 FROM INTERNA")).isValid();
}

} // namespace corvalis
