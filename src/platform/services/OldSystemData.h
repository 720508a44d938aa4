#pragma once

namespace corvalis {

class Connection;

// The admissions kept from the system the hospital used before this one
// (table INTERNA), read by the "Antigo" menu and its reports.
class OldSystemData
{
public:
    // Whether the database holds any of them (the menu is shown only then).
    static bool hasAdmissions(Connection &connection);
};

} // namespace corvalis
