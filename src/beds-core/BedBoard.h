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
    RowSet leitos; // CD_QUARTO, LEITO, STATUS, TIPO, NM_LEITO

    // The rooms of one sector and the beds of one room, in the order read.
    RowSet quartosDoSetor(int setor) const;
    RowSet leitosDoQuarto(int quarto) const;

    // Where a sector or a room is in its level, or -1.
    static int posicao(const RowSet &rows, const QString &column, const QVariant &value);
};

} // namespace corvalis
