/*
 * Holds a section's rows with a case-insensitive column index built once in the constructor. Reads
 * outside the rows or columns answer an invalid QVariant, and filtering copies the kept rows under
 * the same columns.
 */
#include "ReportRows.h"

#include "db/RowSet.h"

namespace corvalis {

ReportRows::ReportRows(const QStringList &columns, QList<QVariantList> rows)
    : m_columns(columns)
    , m_rows(std::move(rows))
{
    for (int i = 0; i < m_columns.size(); ++i)
        m_index.insert(m_columns.at(i).toUpper(), i);
}

ReportRows::ReportRows(const RowSet &rows)
    : ReportRows(rows.columns(), rows.rows())
{ }

ReportRows ReportRows::single()
{
    // One empty row, so a form prints once.
    return ReportRows({}, {QVariantList()});
}

QVariant ReportRows::value(qsizetype row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0)
        return {};
    const QVariantList &values = m_rows.at(row);
    return column < values.size() ? values.at(column) : QVariant();
}

ReportRows ReportRows::filtered(const std::function<bool(const ReportRows &, qsizetype)> &keep) const
{
    QList<QVariantList> kept;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (keep(*this, i))
            kept.append(m_rows.at(i));
    }
    return ReportRows(m_columns, std::move(kept));
}

} // namespace corvalis
