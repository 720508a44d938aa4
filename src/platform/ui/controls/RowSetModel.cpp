/*
 * Holds rows copied from a RowSet as lists of variants, indexed by field name, and presents them
 * to a table view. The shown columns come from setColumns or, when none are set, one Auto column
 * per field. data finds each cell through the column's field name with fieldIndex, which ignores
 * case. display turns a value into text by the column's format or, for Auto, by the value's type.
 * sort reorders the stored rows in place, and appendRow can add new fields and pad the existing
 * rows to match.
 */
#include "RowSetModel.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace corvalis {

namespace {

// Only these types count as numbers, both for ordering and for right alignment. A string that
// holds digits counts as text.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

// Nulls come first, so they lead an ascending sort and trail a descending one. Two nulls compare
// equal, because both directions return false.
bool lessThan(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    if (isNumber(a) && isNumber(b))
        return a.toDouble() < b.toDouble();
    // The type of a alone picks the date comparison, so b is converted with toDateTime whatever
    // its type is.
    if (a.typeId() == QMetaType::QDateTime || a.typeId() == QMetaType::QDate)
        return a.toDateTime() < b.toDateTime();
    // This is the fallback for everything else, including a mix of a number and a string. Text is
    // ordered by the current locale rather than by code point.
    return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
}

} // namespace

RowSetModel::RowSetModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

// The reset tells views that the number of columns and the captions may have changed.
void RowSetModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

// The fields and rows are replaced together, so each row's positions line up with m_fields again.
void RowSetModel::setRowSet(const RowSet &rows)
{
    beginResetModel();
    m_fields = rows.columns();
    m_rows = rows.rows();
    endResetModel();
}

// Only the rows go. m_fields stays, so with no columns set the view keeps the previous field
// columns.
void RowSetModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

// A key that is not a field yet becomes a new upper-cased field. Each existing row gets a null for
// it, so every row stays as long as m_fields. For example, appending {"nome": x} to rows with
// fields CODIGO adds NOME and a null to each old row.
void RowSetModel::appendRow(const QVariantMap &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (fieldIndex(it.key()) < 0) {
            m_fields << it.key().toUpper();
            for (QVariantList &row : m_rows)
                row << QVariant();
        }
    }
    // Fields that are not in values stay null in the new row.
    QVariantList row(m_fields.size());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        row[fieldIndex(it.key())] = it.value();
    // The new row goes after the last one, so first and last are both the current row count.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
    m_rows << row;
    endInsertRows();
}

// An out-of-range row, such as -1 when no row is current, is ignored without signals.
void RowSetModel::removeRowAt(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

// Compares without case, so "Codigo" finds CODIGO. Returns -1 when no field matches.
int RowSetModel::fieldIndex(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Without set columns, each field is shown under its own name as caption, at width 100 and in Auto
// format.
QList<GridColumn> RowSetModel::shownColumns() const
{
    if (!m_columns.isEmpty())
        return m_columns;
    QList<GridColumn> all;
    for (const QString &field : m_fields)
        all << GridColumn {field, field, 100, GridColumn::Format::Auto};
    return all;
}

// An unknown field or an out-of-range row gives a null QVariant, which display shows as empty
// text.
QVariant RowSetModel::value(int row, const QString &field) const
{
    const int i = fieldIndex(field);
    if (row < 0 || row >= m_rows.size() || i < 0)
        return {};
    return m_rows.at(row).value(i);
}

QVariantMap RowSetModel::rowValues(int row) const
{
    QVariantMap map;
    for (const QString &field : m_fields)
        map.insert(field, value(row, field));
    return map;
}

// Returns empty text for null values whatever the format. Money and Decimal both use two decimals
// with the default locale's separators, so 1234.5 is shown as 1234.50 in that locale's notation.
QString RowSetModel::display(const QVariant &value, GridColumn::Format format)
{
    if (value.isNull())
        return {};
    const QLocale locale;
    switch (format) {
    case GridColumn::Format::Date:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case GridColumn::Format::DateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case GridColumn::Format::Time:
        return value.toDateTime().time().toString(QStringLiteral("HH:mm"));
    case GridColumn::Format::Money:
    case GridColumn::Format::Decimal:
        return locale.toString(value.toDouble(), 'f', 2);
    case GridColumn::Format::Integer:
        return QString::number(value.toLongLong());
    case GridColumn::Format::Text:
        return value.toString();
    case GridColumn::Format::Auto:
        break;
    }
    // Auto reaches this point, and the value's own type decides. Dates use the same patterns as
    // the Date and DateTime formats, floating values get two decimals, and integers and text use
    // toString.
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case QMetaType::Double:
    case QMetaType::Float:
        return locale.toString(value.toDouble(), 'f', 2);
    default:
        return value.toString();
    }
}

int RowSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RowSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(shownColumns().size());
}

QVariant RowSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QList<GridColumn> columns = shownColumns();
    if (index.column() >= columns.size())
        return {};
    const GridColumn &column = columns.at(index.column());
    const QVariant v = value(index.row(), column.field);
    switch (role) {
    case Qt::DisplayRole:
        return display(v, column.format);
    case Qt::ToolTipRole: {
        const QString text = display(v, column.format);
        // The whole text of a cell the column may cut short.
        return text.size() > 12 ? QVariant(text) : QVariant();
    }
    // Numeric formats, and Auto columns holding a number, align to the right. Everything else
    // aligns to the left.
    case Qt::TextAlignmentRole: {
        const bool right = column.format == GridColumn::Format::Money || column.format == GridColumn::Format::Decimal
            || column.format == GridColumn::Format::Integer
            || (column.format == GridColumn::Format::Auto && isNumber(v));
        return QVariant::fromValue(Qt::Alignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    // UserRole gives the raw value, before any formatting.
    case Qt::UserRole:
        return v;
    default:
        return {};
    }
}

QVariant RowSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const QList<GridColumn> columns = shownColumns();
    return section < columns.size() ? QVariant(columns.at(section).caption) : QVariant();
}

// A column that is out of range, or whose field is not among the rows' fields, leaves the order
// unchanged.
void RowSetModel::sort(int column, Qt::SortOrder order)
{
    const QList<GridColumn> columns = shownColumns();
    if (column < 0 || column >= columns.size())
        return;
    const int i = fieldIndex(columns.at(column).field);
    if (i < 0)
        return;
    emit layoutAboutToBeChanged();
    // The sort is stable, so rows with equal keys keep their previous relative order. Descending
    // swaps the arguments rather than negating the result, so ties stay ties.
    std::stable_sort(m_rows.begin(), m_rows.end(), [i, order](const QVariantList &a, const QVariantList &b) {
        return order == Qt::AscendingOrder ? lessThan(a.value(i), b.value(i)) : lessThan(b.value(i), a.value(i));
    });
    emit layoutChanged();
}

} // namespace corvalis
