/*
 * of records a grid's current key and vertical scroll. restore reloads rows, reselects that key
 * and reapplies the scroll.
 */
#include "GridPosition.h"

#include "ui/controls/TQXGrid.h"

#include <QScrollBar>
#include <QSignalBlocker>

namespace corvalis {

GridPosition GridPosition::of(const TQXGrid *grid, const QString &keyColumn)
{
    return {grid->currentValue(keyColumn), grid->verticalScrollBar()->value()};
}

void GridPosition::restore(TQXGrid *grid, const RowSet &rows, const QString &keyColumn) const
{
    // Signals stay blocked for the whole method, so reloading and reselecting emit no row change.
    const QSignalBlocker bloqueio(grid);
    grid->setRows(rows);
    // A null key selects nothing. Otherwise the first row whose key equals it wins.
    if (!key.isNull()) {
        for (qsizetype r = 0; r < rows.size(); ++r) {
            if (rows.value(r, keyColumn) == key) {
                grid->setCurrentRowIndex(int(r));
                break;
            }
        }
    }
    // The scroll is set after the rows are loaded. QScrollBar clamps it to the new range.
    grid->verticalScrollBar()->setValue(scroll);
}

} // namespace corvalis
