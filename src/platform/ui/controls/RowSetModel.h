#pragma once

#include "db/RowSet.h"

#include <QAbstractTableModel>

namespace corvalis {

// One column of a grid: the row column it shows, caption, width and format.
struct GridColumn
{
    enum class Format { Auto, Text, Integer, Date, DateTime, Time, Money, Decimal };

    QString field;
    QString caption;
    int width = 100;
    Format format = Format::Auto;
};

// A read-only table over rows copied from a query: the grid never holds a
// query (Firebird would keep its transaction open for as long as the grid
// lives). Sorting by a column is done in memory.
class RowSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit RowSetModel(QObject *parent = nullptr);

    // Shown columns; every column of the rows when none are set.
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    void setRowSet(const RowSet &rows);
    void clear();
    void appendRow(const QVariantMap &values);
    void removeRowAt(int row);

    const QStringList &fields() const { return m_fields; }
    const QList<QVariantList> &rows() const { return m_rows; }
    QVariant value(int row, const QString &field) const;
    QVariantMap rowValues(int row) const;

    // How a value is shown in a column of that format.
    static QString display(const QVariant &value, GridColumn::Format format);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    int fieldIndex(const QString &field) const;
    QList<GridColumn> shownColumns() const;

    QList<GridColumn> m_columns;
    QStringList m_fields;
    QList<QVariantList> m_rows;
};

} // namespace corvalis
