/*
 * Adds one row to the count and each named column's value to its sum; non-numeric values add 0.
 */
#include "ReportTotals.h"

#include "ReportRows.h"

namespace corvalis {

void ReportTotals::add(const ReportRows &rows, qsizetype row, const QStringList &sumColumns)
{
    ++count;
    for (const QString &column : sumColumns)
        sums[column] += rows.value(row, column).toDouble();
}

} // namespace corvalis
