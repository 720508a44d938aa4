#pragma once

#include "RowSetModel.h"

#include <QElapsedTimer>
#include <QTableView>

namespace corvalis {

class Connection;

// The read-only grid of every list: whole-row selection, two alternating
// row colours, rows copied into a RowSetModel (the query is released as
// soon as its rows are read). Enter or a double click chooses a row.
class TQXGrid : public QTableView
{
    Q_OBJECT
public:
    static const QColor CorLinha; // odd rows
    static const QColor CorLinhaAlternada; // even rows

    explicit TQXGrid(QWidget *parent = nullptr);

    RowSetModel *rowModel() const { return m_model; }
    void setColumns(const QList<GridColumn> &columns);
    void setRows(const RowSet &rows);
    // Runs the query and shows its rows.
    void load(Connection &connection, const QString &sql, const QVariantList &values = {});
    void clear();

    int rowCountShown() const { return m_model->rowCount(); }
    bool isEmpty() const { return m_model->rowCount() == 0; }
    int currentRowIndex() const;
    void setCurrentRowIndex(int row);
    QVariant value(int row, const QString &field) const { return m_model->value(row, field); }
    QVariant currentValue(const QString &field) const { return m_model->value(currentRowIndex(), field); }

    // Typing while the grid has the focus goes to the first row whose value
    // of `field` starts with what was typed (letters typed within the
    // keyboard interval add up); an empty field turns it off.
    void setIncrementalSearch(const QString &field) { m_searchField = field; }

signals:
    // Enter or a double click on a row (-1 for Enter on an empty list).
    void chosenRow(int row);
    void currentRowChanged(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyWidths();

    bool searchIncrementally(const QString &typed);

    RowSetModel *m_model = nullptr;
    QString m_searchField;
    QString m_searched;
    QElapsedTimer m_lastKey;
};

} // namespace corvalis
