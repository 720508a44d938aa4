#pragma once

#include "db/RowSet.h"

#include <QDateTime>

namespace corvalis {

// The three levels of the bed board, all computed for one moment: sectors,
// rooms and beds, each row with its counters or its status at that moment.
struct BedBoard
{
    QDateTime momento;
    RowSet setores; // CD_SETOR, NM_SETOR, NUM_DISPONIVEIS ... NUM_TOTAL
    RowSet quartos; // CD_SETOR, CD_QUARTO, ... NM_QUARTO
    RowSet leitos; // CD_QUARTO, LEITO, STATUS, CD_STATUS, TIPO, NM_LEITO

    // The board from the bed map and the list of rooms read at the moment:
    // each room with the number of its beds in each status (rooms without
    // beds with zeros), each sector that has beds with the sums of its rooms.
    // The rooms come ordered by sector name and room; the sectors follow in
    // the order of their first room and the beds in the order of their rooms,
    // then by bed.
    static BedBoard assemble(const QDateTime &moment, const RowSet &rooms, const RowSet &beds);

    // The rooms of one sector and the beds of one room, in the order read.
    RowSet roomsOfSector(int setor) const;
    RowSet bedsOfRoom(int quarto) const;

    // Where a sector or a room is in its level, or -1.
    static int position(const RowSet &rows, const QString &column, const QVariant &value);
};

} // namespace corvalis
