#pragma once

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace corvalis {

class RowSet;

// The rows of one report section, copied out of their query, with the
// column positions looked up by name once (any case).
class ReportRows
{
public:
    ReportRows() = default;
    ReportRows(const QStringList &columns, QList<QVariantList> rows);
    explicit ReportRows(const RowSet &rows);

    // One row without columns: forms that print once with no dataset.
    static ReportRows single();

    const QStringList &columns() const { return m_columns; }
    qsizetype size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int columnIndex(const QString &column) const { return m_index.value(column.toUpper(), -1); }
    QVariant value(qsizetype row, int column) const;
    QVariant value(qsizetype row, const QString &column) const { return value(row, columnIndex(column)); }
    const QVariantList &row(qsizetype row) const { return m_rows.at(row); }

    void append(const QVariantList &row) { m_rows.append(row); }
    // Keeps only the rows the predicate accepts.
    ReportRows filtered(const std::function<bool(const ReportRows &, qsizetype)> &keep) const;

private:
    QStringList m_columns;
    QHash<QString, int> m_index;
    QList<QVariantList> m_rows;
};

} // namespace corvalis
