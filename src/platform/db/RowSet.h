#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

class QSqlQuery;
class QSqlRecord;

namespace corvalis {

// Rows read by a query, copied out of it so that the query (and the snapshot
// transaction Firebird keeps for it) can be released at once.
class RowSet
{
public:
    RowSet() = default;
    RowSet(QStringList columns, QList<QVariantList> rows);

    // Reads every remaining row of an executed query.
    static RowSet fromQuery(QSqlQuery &query);
    // Which columns are fixed-width text, and one value read with that in mind.
    static QList<bool> fixedWidthText(const QSqlRecord &record);
    static QVariant read(const QSqlQuery &query, int column, bool fixedWidth);

    const QStringList &columns() const { return m_columns; }
    const QList<QVariantList> &rows() const { return m_rows; }
    qsizetype size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    // Column position by name (case-insensitive), or -1.
    int columnIndex(const QString &column) const;
    QVariant value(qsizetype row, int column) const;
    // Null for a row past the end. A column the rows do not have throws a
    // DatabaseError naming it.
    QVariant value(qsizetype row, const QString &column) const;

private:
    QStringList m_columns;
    QList<QVariantList> m_rows;
};

} // namespace corvalis
