#pragma once

#include <QString>

namespace corvalis {

class Connection;
struct ImportProgress;

// The public archive of the SUS unified procedure table that ships with the
// program (competence 2020-12), so that a demo database can look CIDs and
// procedures up from its first start.
class DemoSigtap
{
public:
    // Where the archive is read from (a resource compiled into the program).
    static QString archive();
    // Imports it; answers the competence loaded.
    static QString import(Connection &connection, const ImportProgress &progress);
};

} // namespace corvalis
