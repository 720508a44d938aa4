#pragma once

#include <QDate>

namespace corvalis {

class Connection;

// Years of admissions of the previous system for the demo hospital: its
// specialties, discharge types (9999 among them, the code the migration
// gave admissions without an exit), room kinds and beds, and the old
// admissions of the demo patients, before the new system's history starts.
// Deterministic for a seed.
class DemoOldSystem
{
public:
    explicit DemoOldSystem(Connection &connection);

    // Admissions of the `years` years before `firstYearAfter` (about
    // `perYear` each); returns how many were written.
    int fill(int firstYearAfter, int years = 3, int perYear = 300, quint32 seed = 20031204);

private:
    Connection &m_connection;
};

} // namespace corvalis
