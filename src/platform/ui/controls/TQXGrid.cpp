/*
 * A read-only table view over its own RowSetModel, with whole-row single selection and alternating
 * row colours. Rows come from setRows or load, and column widths follow the set columns but never
 * fall below what each header needs. Enter and double clicks are reported as chosenRow, and
 * changes of the current row as currentRowChanged. When a search field is set, printable keys jump
 * to the first row whose value starts with the text typed within the keyboard interval.
 */
#include "TQXGrid.h"

#include "db/Connection.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

namespace corvalis {

const QColor TQXGrid::CorLinha = QColor(0xff, 0xff, 0xff);
const QColor TQXGrid::CorLinhaAlternada = QColor(0xe6, 0xef, 0xf8);

TQXGrid::TQXGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new RowSetModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, CorLinha);
    colours.setColor(QPalette::AlternateBase, CorLinhaAlternada);
    setPalette(colours);
    // Header clicks call the model's sort, but the sort mark stays hidden until the user first
    // clicks a header.
    setSortingEnabled(true);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->hide();
    // Row height is the font height plus 8 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    setWordWrap(false);
    setTabKeyNavigation(false);
    // Only double clicks on a valid row report a choice.
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit chosenRow(index.row());
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });
    // The sort mark widens the header's size hint, so widths are applied again once the mark is
    // shown.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this] {
        horizontalHeader()->setSortIndicatorShown(true);
        applyWidths();
    });
}

void TQXGrid::setColumns(const QList<GridColumn> &columns)
{
    m_model->setColumns(columns);
    applyWidths();
}

void TQXGrid::applyWidths()
{
    // The one rule for every grid: a column is never narrower than its
    // caption ("Dt. Alta"), with the sort mark once the grid shows it,
    // whatever width it was given.
    const QList<GridColumn> &columns = m_model->columns();
    for (int i = 0; i < columns.size(); ++i)
        setColumnWidth(i, std::max(columns.at(i).width, horizontalHeader()->sectionSizeHint(i)));
}

void TQXGrid::setRows(const RowSet &rows)
{
    m_model->setRowSet(rows);
    // With no set columns, applyWidths has nothing to size, so the columns are fitted to their
    // contents instead.
    if (m_model->columns().isEmpty())
        resizeColumnsToContents();
    else
        applyWidths();
    // New rows arrive in query order, so the sort mark is hidden again.
    horizontalHeader()->setSortIndicatorShown(false);
    // The first row becomes current only when there are rows.
    if (!rows.isEmpty())
        setCurrentRowIndex(0);
}

void TQXGrid::load(Connection &connection, const QString &sql, const QVariantList &values)
{
    setRows(connection.select(sql, values));
}

void TQXGrid::clear()
{
    m_model->clear();
}

int TQXGrid::currentRowIndex() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void TQXGrid::setCurrentRowIndex(int row)
{
    // An out-of-range row, including -1, leaves the current row unchanged.
    if (row < 0 || row >= m_model->rowCount())
        return;
    setCurrentIndex(m_model->index(row, 0));
    selectRow(row);
}

void TQXGrid::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        emit chosenRow(currentRowIndex()); // -1 on an empty list: the screen decides
        event->accept();
        return;
    }
    // Keys pressed with Ctrl or Alt keep the view's normal handling even when searching is on.
    if (!m_searchField.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        && searchIncrementally(event->text())) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool TQXGrid::searchIncrementally(const QString &typed)
{
    // Keys with no printable text, such as arrows, go to the normal handling.
    if (typed.isEmpty() || !typed.at(0).isPrint())
        return false;
    // A pause longer than the keyboard interval starts a new search text. For example, "m" then
    // quickly "a" searches "ma", while "a" after a pause searches "a".
    if (!m_lastKey.isValid() || m_lastKey.elapsed() > QApplication::keyboardInputInterval())
        m_searched.clear();
    m_lastKey.start();
    m_searched += typed;
    // Each value is trimmed before matching, so leading spaces in the data do not block a match.
    // The first matching row in model order wins.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->value(row, m_searchField).toString().trimmed().startsWith(m_searched, Qt::CaseInsensitive)) {
            setCurrentRowIndex(row);
            scrollTo(m_model->index(row, 0));
            break;
        }
    }
    // Returning true even when no row matches keeps the key from the view's own search.
    return true;
}

} // namespace corvalis
