/*
 * Runs a modal, table-driven search built from a SearchDefinition: its columns fill both the
 * column chooser and the grid, and m_query runs the typed text against the chosen column. Enter in
 * the text field is handled by eventFilter; a double click in the grid or the Selecionar button
 * goes to choose. choose keeps the current row's values and the return field's value, then
 * accepts, so Show can return that value once exec ends. When startOpen is set, the list is
 * searched with empty text at once and again on every keystroke; otherwise it waits for Enter or
 * the button.
 */
#include "TQXSearch.h"

#include "ui/controls/TQXGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalis {

TQXSearch::TQXSearch(Connection &connection, const SearchDefinition &definition, QWidget *parent)
    : QDialog(parent)
    , m_connection(connection)
    , m_definition(definition)
    , m_query(connection, definition)
{
    setObjectName(QStringLiteral("frmQXSearch"));
    setWindowTitle(definition.caption.isEmpty() ? QStringLiteral("Pesquisa") : definition.caption);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Pesquisar &por:"), this);
    m_column = new QComboBox(this);
    m_column->setObjectName(QStringLiteral("cmbColuna"));
    // Field names are stored uppercased, as are the grid columns, so findData below and choose's
    // returnField.toUpper() lookup match whatever case the definition uses.
    for (const SearchColumn &column : definition.columns)
        m_column->addItem(column.caption, column.field.toUpper());
    const int searched = m_column->findData(definition.searchField.toUpper());
    // findData gives -1 when searchField is not among the columns; std::max then falls back to the
    // first column.
    m_column->setCurrentIndex(std::max(0, searched));
    label->setBuddy(m_column);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("edtPesquisa"));
    m_text->setPlaceholderText(QStringLiteral("Digite o texto procurado"));
    m_text->installEventFilter(this);
    m_search = new QPushButton(QStringLiteral("P&esquisar"), this);
    m_search->setObjectName(QStringLiteral("btnPesquisar"));
    // The buttons are kept from acting as auto-default buttons, so Enter in the text field is left
    // to eventFilter.
    m_search->setAutoDefault(false);
    top->addWidget(label);
    top->addWidget(m_column);
    top->addWidget(m_text, 1);
    top->addWidget(m_search);
    layout->addLayout(top);

    m_grid = new TQXGrid(this);
    m_grid->setObjectName(QStringLiteral("grdPesquisa"));
    QList<GridColumn> columns;
    int width = 0;
    for (const SearchColumn &column : definition.columns) {
        columns << GridColumn {column.field.toUpper(), column.caption, column.width, GridColumn::Format::Auto};
        // The summed column widths size the dialog below.
        width += column.width;
    }
    m_grid->setColumns(columns);
    layout->addWidget(m_grid, 1);

    auto *bottom = new QHBoxLayout;
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblTotal"));
    auto *choose = new QPushButton(QStringLiteral("&Selecionar"), this);
    choose->setObjectName(QStringLiteral("btnSelecionar"));
    choose->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    cancel->setAutoDefault(false);
    bottom->addWidget(m_count, 1);
    bottom->addWidget(choose);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);

    connect(m_search, &QPushButton::clicked, this, [this] { search(); });
    connect(choose, &QPushButton::clicked, this, &TQXSearch::choose);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &TQXGrid::chosenRow, this, &TQXSearch::choose);
    // Switching the column re-runs the search only when there is non-blank text.
    connect(m_column, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_text->text().trimmed().isEmpty())
            search();
    });
    if (definition.startOpen) {
        // Small lists narrow while the user types.
        connect(m_text, &QLineEdit::textChanged, this, [this] { search(); });
    }

    // Width is the column total plus 60, held between 520 and 1000: columns of 200 and 150 give
    // 410, which becomes 520; a total of 1100 gives 1000.
    resize(std::clamp(width + 60, 520, 1000), 440);
    m_text->setFocus();
    if (definition.startOpen)
        search(QString());
    else
        m_count->setText(QStringLiteral("Digite o texto e tecle Enter para pesquisar."));
}

QString TQXSearch::chosenColumn() const
{
    return m_column->currentData().toString();
}

void TQXSearch::search()
{
    search(m_text->text());
}

void TQXSearch::search(const QString &text)
{
    m_grid->setRows(m_query.run(text, chosenColumn()));
    // n at or above maxRows means the query hit its limit: with maxRows 200, 200 rows show the
    // "refine" message.
    const int n = m_grid->rowCountShown();
    if (n == 0)
        m_count->setText(QStringLiteral("Nenhum registro encontrado."));
    else if (n >= m_definition.maxRows)
        m_count->setText(QStringLiteral("Mostrando os primeiros %1 registros: refine a pesquisa.").arg(n));
    else
        m_count->setText(QStringLiteral("%1 registro(s) encontrado(s).").arg(n));
}

bool TQXSearch::choose()
{
    // currentRowIndex is negative when no row is current, as in an empty grid.
    const int row = m_grid->currentRowIndex();
    if (row < 0)
        return false;
    // Both values are stored before accept, because Show and the accessors read them after exec
    // has returned.
    m_chosenRow = m_grid->rowModel()->rowValues(row);
    m_chosen = m_grid->value(row, m_definition.returnField.toUpper());
    accept();
    return true;
}

QVariant TQXSearch::Show()
{
    // Cancel, Esc or closing the window returns an invalid QVariant.
    if (exec() == QDialog::Accepted)
        return m_chosen;
    return {};
}

QVariant TQXSearch::search(Connection &connection, const SearchDefinition &definition, QWidget *parent)
{
    // The dialog lives on the stack and is destroyed on return, after Show has copied out the
    // value.
    TQXSearch search(connection, definition, parent);
    return search.Show();
}

bool TQXSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A list that waits for the text is searched first; a list already
            // narrowed by typing gives its current row.
            if (!m_definition.startOpen && m_grid->isEmpty()) {
                search();
                if (!m_grid->isEmpty())
                    m_grid->setFocus();
            } else if (!choose()) {
                // With no current row to choose, Enter searches again instead.
                search();
            }
            // Returning true consumes the key, so the line edit never sees it.
            return true;
        case Qt::Key_Down:
        case Qt::Key_PageDown:
            m_grid->setFocus();
            // Down or PageDown selects the first row when none is current (index -1 becomes 0), so
            // the keyboard can go straight on to the list.
            m_grid->setCurrentRowIndex(std::max(0, m_grid->currentRowIndex()));
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace corvalis
