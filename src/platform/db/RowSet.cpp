#include "RowSet.h"

#include "DatabaseError.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace corvalis {

RowSet::RowSet(QStringList columns, QList<QVariantList> rows)
    : m_columns(std::move(columns))
    , m_rows(std::move(rows))
{ }

QList<bool> RowSet::fixedWidthText(const QSqlRecord &record)
{
    // CHAR columns come back padded with blanks (four per character in UTF8);
    // the blanks carry no meaning in SQL, so they are dropped here once.
    constexpr int FirebirdText = 452; // SQL_TEXT: CHAR(n)
    QList<bool> fixed;
    for (int i = 0; i < record.count(); ++i)
        fixed << ((record.field(i).typeID() & ~1) == FirebirdText); // the low bit marks nullable
    return fixed;
}

QVariant RowSet::read(const QSqlQuery &query, int column, bool fixedWidth)
{
    QVariant value = query.value(column);
    if (fixedWidth && value.typeId() == QMetaType::QString) {
        QString text = value.toString();
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1) == u' ')
            --end;
        text.truncate(end);
        value = text;
    }
    return value;
}

RowSet RowSet::fromQuery(QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    const int count = record.count();
    const QList<bool> fixed = fixedWidthText(record);
    QStringList columns;
    columns.reserve(count);
    for (int i = 0; i < count; ++i)
        columns << record.fieldName(i).trimmed().toUpper();

    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        row.reserve(count);
        for (int i = 0; i < count; ++i)
            row << read(query, i, fixed.at(i));
        rows << std::move(row);
    }
    // A row the engine failed to give (a procedure raising an exception
    // while it runs) ends the walk like the last row would: tell it, never
    // answer the rows before it as if they were all.
    if (query.lastError().isValid())
        throw DatabaseError::fromSqlError(query.lastError(), query.lastQuery());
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
    const int index = columnIndex(column);
    // A name the statement does not give is a reader and its statement out
    // of step: answering null would write that null on as if it were data.
    // Only a set that never came from a statement has no columns to check.
    if (index < 0 && !m_columns.isEmpty())
        throw DatabaseError(QStringLiteral("O resultado da consulta não tem a coluna %1.").arg(column),
                            DatabaseError::Kind::Schema,
                            QStringLiteral("Colunas do resultado: %1").arg(m_columns.join(QStringLiteral(", "))));
    return value(row, index);
}

} // namespace corvalis
