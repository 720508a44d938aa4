#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace corvalis {

class ReportRows;

// Count and sums of the rows of one group, one section or the whole report.
struct ReportTotals
{
    qint64 count = 0;
    QHash<QString, double> sums; // by column name, in capitals

    void add(const ReportRows &rows, qsizetype row, const QStringList &sumColumns);
    void reset()
    {
        count = 0;
        sums.clear();
    }
    double sum(const QString &column) const { return sums.value(column.toUpper(), 0.0); }
};

} // namespace corvalis
