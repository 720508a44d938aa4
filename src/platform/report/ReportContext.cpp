/*
 * Builds a ReportContext from the user's details and the moment, reading the company header once
 * from the same connection the reports will use.
 */
#include "ReportContext.h"

namespace corvalis {

ReportContext ReportContext::of(Connection &connection, int userCode, const QString &userName, bool superUser,
                                const QDateTime &now)
{
    ReportContext context {connection, userCode, userName, superUser, now, CompanyHeader::read(connection)};
    return context;
}

} // namespace corvalis
