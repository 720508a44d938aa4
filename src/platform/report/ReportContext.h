#pragma once

#include "CompanyHeader.h"

#include <QDateTime>

namespace corvalis {

class Connection;

// Where and for whom a report is made: the database, the user (some
// reports are refused to users who are not super users; some print the
// user), the moment ("today", "now") and the hospital's header.
struct ReportContext
{
    Connection &connection;
    int userCode = 0;
    QString userName;
    bool superUser = false;
    QDateTime now = QDateTime::currentDateTime();
    CompanyHeader company;

    // The context of a user, with the company header read.
    static ReportContext of(Connection &connection, int userCode, const QString &userName, bool superUser,
                            const QDateTime &now = QDateTime::currentDateTime());
};

} // namespace corvalis
