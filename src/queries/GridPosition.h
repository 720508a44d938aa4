#pragma once

#include "db/RowSet.h"

#include <QVariant>

namespace corvalis {

class TQXGrid;

// What the clerk was looking at in a list (the chosen row's key and the
// scroll), so that a refresh brought by another workstation puts it back.
struct GridPosition
{
    QVariant key;
    int scroll = 0;

    static GridPosition of(const TQXGrid *grid, const QString &keyColumn);
    // Shows the rows without announcing the row change on the way, back on
    // the row of the same key (when it is still listed) and the same scroll.
    void restore(TQXGrid *grid, const RowSet &rows, const QString &keyColumn) const;
};

} // namespace corvalis
