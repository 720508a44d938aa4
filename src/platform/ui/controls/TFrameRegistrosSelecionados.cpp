/*
 * Builds a frame with a lookup and an "Adicionar" button over a two-column grid of chosen codes
 * and descriptions. add validates the lookup's code, runs the lookup's own search, refuses
 * inactive or already chosen records, then appends a row and clears the lookup for the next code.
 * Rows are removed through Delete or the grid's "Excluir" action. codes reads the CODIGO column in
 * grid order, which GetSQLCondition uses. The frame starts disabled until FrameAtivado.
 */
#include "TFrameRegistrosSelecionados.h"

#include "TQXGrid.h"
#include "TQXLockup.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalis {

TFrameRegistrosSelecionados::TFrameRegistrosSelecionados(Connection &connection, const LookupDefinition &lookup,
                                                         const QString &descricaoCaption, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("FrameRegistrosSelecionados"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *top = new QHBoxLayout;
    m_lookup = new TQXLockup(connection, lookup, this);
    m_lookup->setObjectName(QStringLiteral("QXLkpCodigo"));
    m_add = new QPushButton(QStringLiteral("&Adicionar"), this);
    m_add->setObjectName(QStringLiteral("btnAdicionar"));
    m_add->setAutoDefault(false);
    top->addWidget(m_lookup, 1);
    top->addWidget(m_add);
    layout->addLayout(top);

    m_grid = new TQXGrid(this);
    m_grid->setObjectName(QStringLiteral("grdSelecionados"));
    // The field names CODIGO and DESCRICAO must match the keys that add appends and that codes
    // reads.
    m_grid->setColumns({GridColumn {QStringLiteral("CODIGO"), QStringLiteral("Código"), 80, GridColumn::Format::Auto},
                        GridColumn {QStringLiteral("DESCRICAO"), descricaoCaption, 300, GridColumn::Format::Text}});
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *remove = new QAction(QStringLiteral("Excluir"), m_grid);
    remove->setObjectName(QStringLiteral("actExcluir"));
    connect(remove, &QAction::triggered, this, &TFrameRegistrosSelecionados::removeCurrent);
    m_grid->addAction(remove);
    // Watching the grid lets the Delete key remove the current row.
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);

    connect(m_add, &QPushButton::clicked, this, [this] { add(); });
    // Qt runs the filter installed last first, so this filter sees Enter in the code edit before
    // the lookup's own filter does.
    m_lookup->codeEdit()->installEventFilter(this);
    // Every frame begins disabled.
    FrameDesativado();
}

void TFrameRegistrosSelecionados::openList()
{
    m_open = true;
}

bool TFrameRegistrosSelecionados::isListEmpty() const
{
    return m_grid->isEmpty();
}

void TFrameRegistrosSelecionados::FrameAtivado()
{
    SetFrameEnabled(true);
    // The first activation opens the list. Later activations leave it open.
    if (!m_open)
        openList();
    CheckSequence::focus(m_lookup);
}

void TFrameRegistrosSelecionados::FrameDesativado()
{
    SetFrameEnabled(false);
}

void TFrameRegistrosSelecionados::SetFrameEnabled(bool enabled)
{
    m_lookup->setEnabled(enabled);
    m_add->setEnabled(enabled);
    m_grid->setEnabled(enabled);
}

QVariantList TFrameRegistrosSelecionados::codes() const
{
    QVariantList codes;
    // Codes come out in grid order, which follows any sort the user applied.
    for (int row = 0; row < m_grid->rowCountShown(); ++row)
        codes << m_grid->value(row, QStringLiteral("CODIGO"));
    return codes;
}

bool TFrameRegistrosSelecionados::add(const QVariant &code)
{
    m_lookup->setCode(code);
    return add();
}

bool TFrameRegistrosSelecionados::add()
{
    // An empty code is refused with a warning before any query runs.
    if (LookupQuery::isEmptyCode(m_lookup->code(), m_lookup->definition().textCode)) {
        Dialogs::warning(QStringLiteral("Informe o código a ser adicionado, verifique!"), {}, this);
        CheckSequence::focus(m_lookup);
        return false;
    }
    // Refused when the lookup is not found or not active. The lookup itself shows any message.
    if (!m_lookup->FindRecord() || !m_lookup->ActiveRecord())
        return false; // the lookup told the user
    const QVariant code = m_lookup->code();
    // Codes are compared as strings, so a number 7 and the text "7" count as the same record.
    for (const QVariant &chosen : codes()) {
        if (chosen.toString() == code.toString()) {
            Dialogs::warning(QStringLiteral("Este registro já foi selecionado, verifique!"), {}, this);
            CheckSequence::focus(m_lookup);
            return false;
        }
    }
    // A code added before any activation still opens the list.
    if (!m_open)
        openList();
    // appendRow matches these keys to the grid's fields without regard to case.
    m_grid->rowModel()->appendRow(
        {{QStringLiteral("CODIGO"), code}, {QStringLiteral("DESCRICAO"), m_lookup->description()}});
    // Clearing the lookup empties both the code and the description, ready for the next code.
    m_lookup->clear();
    CheckSequence::focus(m_lookup);
    return true;
}

void TFrameRegistrosSelecionados::removeCurrent()
{
    // With no current row, the index is -1, which removeRowAt ignores.
    m_grid->rowModel()->removeRowAt(m_grid->currentRowIndex());
}

void TFrameRegistrosSelecionados::clear()
{
    // Only the rows go. The list stays open.
    m_grid->clear();
}

SqlCondition TFrameRegistrosSelecionados::GetSQLCondition(const QString &qualifier, const QString &column) const
{
    // Builds the condition from codes(), so it lists every chosen code in grid order.
    return SqlCondition::in(qualifier, column, codes());
}

bool TFrameRegistrosSelecionados::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Delete is consumed here, so the grid never handles it.
        if (watched == m_grid && key->key() == Qt::Key_Delete) {
            removeCurrent();
            return true;
        }
        // Enter on a typed code adds it at once.
        if (watched == m_lookup->codeEdit() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !m_lookup->codeEdit()->text().trimmed().isEmpty()) {
            // Enter on an empty code is not consumed here. It passes on to the lookup's own
            // filter.
            add();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace corvalis
