/*
 * Shows the discharges of a period in a grid, with a card for the selected row below it. The
 * constructor builds the date fields, the grid and the card in a vertical splitter, fills the
 * dates from its arguments and runs search once. search checks the typed dates and only then
 * stores them in m_start and m_end. reload and printing use those stored dates, not the fields, so
 * edits have no effect until Pesquisar. reload reads the cards and the grid rows together, and
 * showCard takes the card from the cached rows by the CD_ALTA of the current grid row.
 */
#include "TfrmVisualizaAltaPacientes.h"

#include "DischargeList.h"
#include "GridPosition.h"
#include "ListPreview.h"
#include "ListPrintout.h"
#include "RecordCard.h"
#include "db/DatabaseEvents.h"
#include "services/BaseServices.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace corvalis {

namespace {

using F = GridColumn::Format;
// Key column that ties a grid row to its card and to the cursor position kept across reloads.
const QString Alta = QStringLiteral("CD_ALTA");

// Card captions in display order; each pair is a column of the card rows and the label shown for
// it.
QList<RecordCard::Field> cardFields()
{
    return {{QStringLiteral("CD_PRONTUARIO"), QStringLiteral("Prontuário")},
            {QStringLiteral("DT_NASCIMENTO"), QStringLiteral("Data de Nascimento")},
            {QStringLiteral("SEXO"), QStringLiteral("Sexo")},
            {QStringLiteral("IDADE_ATUAL"), QStringLiteral("Idade")},
            {QStringLiteral("ENDERECO"), QStringLiteral("Endereço")},
            {QStringLiteral("BAIRRO"), QStringLiteral("Bairro")},
            {QStringLiteral("NUMERO"), QStringLiteral("Número")},
            {QStringLiteral("NM_CIDADE"), QStringLiteral("Cidade")},
            {QStringLiteral("CD_INTERNACAO"), QStringLiteral("Internação")},
            {QStringLiteral("DT_INTERNACAO"), QStringLiteral("Data da Internação")},
            {QStringLiteral("CD_QUARTO"), QStringLiteral("Código do Quarto")},
            {QStringLiteral("NM_QUARTO"), QStringLiteral("Descrição do Quarto")},
            {QStringLiteral("LEITO"), QStringLiteral("Código do Leito")},
            {QStringLiteral("NM_LEITO"), QStringLiteral("Descrição do Leito")},
            {QStringLiteral("NM_TIPO_ALTA"), QStringLiteral("Motivo da Alta")},
            {QStringLiteral("NM_ESPECIALIDADE"), QStringLiteral("Especialidade")},
            {QStringLiteral("NM_MEDICO"), QStringLiteral("Médico")}};
}

} // namespace

TfrmVisualizaAltaPacientes::TfrmVisualizaAltaPacientes(Session &session, QWidget *parent, const QDate &inicio,
                                                       const QDate &fim)
    : TfrmModeloMdiChild(session, parent)
{
    setObjectName(QStringLiteral("frmVisualizaAltaPacientes"));
    setWindowTitle(QStringLiteral("Visualiza clientes que receberam alta no periodo"));
    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    edtDataInicial = new TQXMaskEdit(TQXMaskEdit::MascaraData, this);
    edtDataInicial->setObjectName(QStringLiteral("edtDataInicial"));
    edtDataFinal = new TQXMaskEdit(TQXMaskEdit::MascaraData, this);
    edtDataFinal->setObjectName(QStringLiteral("edtDataFinal"));
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnPesquisar->setAutoDefault(false);
    topo->addWidget(new QLabel(QStringLiteral("Data inicial:"), this));
    topo->addWidget(edtDataInicial);
    topo->addWidget(new QLabel(QStringLiteral("Data final:"), this));
    topo->addWidget(edtDataFinal);
    topo->addWidget(btnPesquisar);
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnImprimir->setAutoDefault(false);
    topo->addWidget(btnImprimir);
    topo->addStretch(1);
    layout->addLayout(topo);

    auto *niveis = new QSplitter(Qt::Vertical, this);
    // The grid and the card share one splitter, so the clerk can move the border between list and
    // card.
    grdAltas = new TQXGrid(niveis);
    grdAltas->setObjectName(QStringLiteral("grdAltas"));
    grdAltas->setColumns({{QStringLiteral("CD_PACIENTE"), QStringLiteral("Código"), 70, F::Integer},
                          {QStringLiteral("NOME"), QStringLiteral("Nome do cliente"), 320, F::Text},
                          {QStringLiteral("DT_ALTA"), QStringLiteral("Data da alta"), 120, F::DateTime}});
    // Rows stay in the order DischargeList::discharges returns them.
    grdAltas->setSortingEnabled(false);
    // Incremental search runs over the patient name column.
    grdAltas->setIncrementalSearch(QStringLiteral("NOME"));
    m_card = new RecordCard(cardFields(), niveis);
    m_card->setObjectName(QStringLiteral("card"));
    niveis->addWidget(grdAltas);
    niveis->addWidget(m_card);
    layout->addWidget(niveis, 1);
    resize(720, 520);

    ErrorBoundary::connect(btnPesquisar, &QPushButton::clicked, this, &TfrmVisualizaAltaPacientes::btnPesquisarClick);
    ErrorBoundary::connect(btnImprimir, &QPushButton::clicked, this, &TfrmVisualizaAltaPacientes::btnImprimirClick);
    // Moving the cursor only looks up the cached m_cards; it does not query again.
    ErrorBoundary::connect(grdAltas, &TQXGrid::currentRowChanged, this, [this] { showCard(); });
    // A change notification for Altas reloads the period last searched and keeps the cursor on the
    // same CD_ALTA.
    auto *eventos = new DatabaseEvents(services().connection, {DatabaseEvents::Altas}, this);
    ErrorBoundary::connect(eventos, &DatabaseEvents::changed, this, [this] { reload(); });

    // The dates are set before the first search, so it uses the caller's period. If either date is
    // refused, the refusal is shown and m_start stays invalid, so reload and print do nothing
    // until a search is accepted.
    edtDataInicial->setDate(inicio);
    edtDataFinal->setDate(fim);
    search();
}

void TfrmVisualizaAltaPacientes::btnPesquisarClick()
{
    ButtonsBusy ocupado({btnPesquisar});
    search();
}

void TfrmVisualizaAltaPacientes::btnImprimirClick()
{
    // Nothing is printed until a search has been accepted.
    if (!m_start.isValid())
        return;
    ButtonsBusy ocupado({btnImprimir});
    // The printout gets the dates as two-digit day and month and a four-digit year.
    const QString format = QStringLiteral("dd/MM/yyyy");
    // The printout receives the stored period, the one the grid shows, not the current text of the
    // fields.
    previewList(session(), ListPrintout(ListPrintout::Kind::Discharges),
                {{QStringLiteral("DT_INICIAL"), m_start.toString(format)},
                 {QStringLiteral("DT_FINAL"), m_end.toString(format)}},
                this);
}

bool TfrmVisualizaAltaPacientes::search()
{
    // validate answers a refusal naming the field at fault. Focus goes to the start field only
    // when the refusal names DataInicial, otherwise to the end field. On a refusal the stored
    // period is left as it was, so the list keeps the last accepted period.
    if (const auto recusa = DischargeList::validate(edtDataInicial->text(), edtDataFinal->text())) {
        Dialogs::recusa(*recusa, this);
        CheckSequence::focus(recusa->campo == Recusa::Campo::DataInicial ? edtDataInicial : edtDataFinal);
        return false;
    }
    // Both dates are converted only after validation passes, so m_start and m_end always change
    // together.
    m_start = DischargeList::date(edtDataInicial->text());
    m_end = DischargeList::date(edtDataFinal->text());
    reload();
    return true;
}

void TfrmVisualizaAltaPacientes::reload()
{
    // The period last searched: a date being typed is not taken until "Pesquisar".
    if (!m_start.isValid())
        return;
    DischargeList lista(services().connection);
    // The position is captured before the rows are replaced, so restore can return to the same
    // discharge key.
    const GridPosition posicao = GridPosition::of(grdAltas, Alta);
    // m_cards is refreshed before the grid rows. If restoring the rows moves the cursor and fires
    // showCard, the new cards are already in place.
    m_cards = lista.cards(m_start, m_end);
    posicao.restore(grdAltas, lista.discharges(m_start, m_end), Alta);
    // Called after the rows are in place, so the card matches the current row even when no
    // row-change signal fired.
    showCard();
}

void TfrmVisualizaAltaPacientes::showCard()
{
    m_card->showRow(m_cards, Alta, grdAltas->currentValue(Alta));
}

} // namespace corvalis
