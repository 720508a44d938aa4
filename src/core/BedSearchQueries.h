#pragma once

#include "db/RowSet.h"
#include "types/QxTypes.h"

#include <QDateTime>

namespace corvalis {

class Connection;

// The rows of the room and bed searches, from the bed map procedures at a
// moment (every bed's state comes from the one occupancy rule).
class BedSearchQueries
{
public:
    explicit BedSearchQueries(Connection &connection);

    // Beds free at the moment, by room and bed.
    RowSet freeBeds(const QDateTime &momento);
    // Sectors with their bed counts, summed over the rooms that have at least
    // one bed in the mode's state (every room in mode Todos).
    RowSet sectors(TQuartoLeitoPesquisa modo, const QDateTime &momento);
    // The beds of a sector, only those in the mode's state (all in mode Todos).
    RowSet sectorBeds(TQuartoLeitoPesquisa modo, const QDateTime &momento, int cdSetor);

    // "Todos", "Somente os disponíveis", ...
    static QString modeName(TQuartoLeitoPesquisa modo);
    // The state a mode keeps ("DISPONIVEL", ...), empty for Todos.
    static QString modeState(TQuartoLeitoPesquisa modo);

private:
    Connection &m_connection;
};

} // namespace corvalis
