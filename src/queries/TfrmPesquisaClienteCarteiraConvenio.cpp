/*
 * Builds and runs the insurance-card search screen. The typed card number goes to the query, and
 * the rows it returns fill the grid. Choosing a row sends that row's REGISTRO to listeners and
 * then opens the patient register at it. The search runs from the button or from Enter in the
 * field; an empty result shows a message and returns the focus to the field. The register opens
 * only when this screen sits inside a TfrmMDIModelo window, whose ExibeForm supplies the form by
 * class name.
 */
#include "TfrmPesquisaClienteCarteiraConvenio.h"

#include "services/BaseServices.h"
#include "services/Session.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/TfrmMDIModelo.h"
#include "ui/controls/TQXGrid.h"
#include "ui/register/TfrmModeloCadastro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalis {

// Passed to the main window's ExibeForm; the form it returns is used only if it is a
// TfrmModeloCadastro.
const QString TfrmPesquisaClienteCarteiraConvenio::RegisterClass = QStringLiteral("TfrmCadClientes");

TfrmPesquisaClienteCarteiraConvenio::TfrmPesquisaClienteCarteiraConvenio(Session &session, QWidget *parent)
    : TfrmModeloMdiChild(session, parent)
    , m_query(session.services().connection)
{
    setObjectName(QStringLiteral("frmPesquisaClienteCarteiraConvenio"));
    setWindowTitle(QStringLiteral("Pesquisa clientes pelo número da carteira do convênio"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Pesquisa de clientes pelo número da carteira do convênio."), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto *row = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("Código da carteira do convênio:"), this);
    m_card = new QLineEdit(this);
    m_card->setObjectName(QStringLiteral("edtCarteira"));
    m_card->setMaxLength(30);
    caption->setBuddy(m_card);
    // Upper-cases the text as it is typed. textEdited fires only on user edits, so the setText
    // here does not call this handler again. The cursor position is saved and restored because
    // setText moves the cursor to the end.
    connect(m_card, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int cursor = m_card->cursorPosition();
        m_card->setText(text.toUpper());
        m_card->setCursorPosition(cursor);
    });
    m_search = new QPushButton(QStringLiteral("Pesquisar"), this);
    m_search->setObjectName(QStringLiteral("btnPesquisar"));
    row->addWidget(caption);
    row->addWidget(m_card, 1);
    row->addWidget(m_search);
    layout->addLayout(row);
    using F = GridColumn::Format;
    m_results = new TQXGrid(this);
    m_results->setObjectName(QStringLiteral("grdClientes"));
    m_results->setColumns({{QStringLiteral("REGISTRO"), QStringLiteral("Código"), 80, F::Integer},
                           {QStringLiteral("NOME"), QStringLiteral("Cliente"), 280, F::Text},
                           {QStringLiteral("NASCIMENTO"), QStringLiteral("Nascimento"), 90, F::Date},
                           {QStringLiteral("CONVENIO"), QStringLiteral("Convênio"), 160, F::Text},
                           {QStringLiteral("MATRICULA"), QStringLiteral("Carteira"), 140, F::Text}});
    layout->addWidget(m_results, 1);
    layout->addWidget(new QLabel(QStringLiteral("Pressione a tecla ESC para sair."), this));

    // The grid's row index is ignored by the third connection, because openPatient reads the
    // current row itself.
    ErrorBoundary::connect(m_search, &QPushButton::clicked, this, &TfrmPesquisaClienteCarteiraConvenio::search);
    ErrorBoundary::connect(m_card, &QLineEdit::returnPressed, this, &TfrmPesquisaClienteCarteiraConvenio::search);
    ErrorBoundary::connect(m_results, &TQXGrid::chosenRow, this, [this](int) { openPatient(); });
    resize(760, 420);
}

void TfrmPesquisaClienteCarteiraConvenio::search()
{
    // Each search replaces every row in the grid with the query result for the card text, which is
    // already upper case.
    m_results->setRows(m_query.patients(m_card->text()));
    if (m_results->isEmpty()) {
        Dialogs::information(QStringLiteral("Nenhum cliente com esta carteira de convênio, verifique!"), {}, this);
        m_card->setFocus();
        return;
    }
    m_results->setFocus();
}

void TfrmPesquisaClienteCarteiraConvenio::openPatient()
{
    // Guards both the chosenRow path and direct calls made while the grid holds no rows.
    if (m_results->isEmpty())
        return;
    // A REGISTRO value that is not a number gives 0 through toInt.
    const int registro = m_results->currentValue(QStringLiteral("REGISTRO")).toInt();
    // Emitted before the window check, so listeners learn of the choice even when no register can
    // open.
    emit patientChosen(registro);
    // The register opens in the main window this search is shown in (a
    // search on its own, outside one, only tells the patient chosen).
    auto *main = qobject_cast<TfrmMDIModelo *>(window());
    // window() is the top-level widget; any window other than a TfrmMDIModelo ends the method
    // here.
    if (!main)
        return;
    auto *form = qobject_cast<TfrmModeloCadastro *>(main->ExibeForm(RegisterClass, QStringLiteral("Clientes")));
    if (!form)
        return;
    // As if the clerk typed the code: a register already open with changes
    // not yet saved asks before they are dropped.
    form->setValue(QStringLiteral("REGISTRO"), registro);
    form->codeExit();
}

} // namespace corvalis
