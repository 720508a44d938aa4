#include "RowSet.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace corvalis {

RowSet::RowSet(QStringList columns, QList<QVariantList> rows)
    : m_columns(std::move(columns))
    , m_rows(std::move(rows))
{
}

RowSet RowSet::fromQuery(QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    const int count = record.count();
    QStringList columns;
    columns.reserve(count);
    for (int i = 0; i < count; ++i)
        columns << record.fieldName(i).trimmed().toUpper();

    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        row.reserve(count);
        for (int i = 0; i < count; ++i)
            row << query.value(i);
        rows << std::move(row);
    }
    return RowSet(std::move(columns), std::move(rows));
}

int RowSet::columnIndex(const QString &column) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant RowSet::value(qsizetype row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_rows.at(row).size())
        return {};
    return m_rows.at(row).at(column);
}

QVariant RowSet::value(qsizetype row, const QString &column) const
{
    return value(row, columnIndex(column));
}

} // namespace corvalis
