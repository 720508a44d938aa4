/*
 * Lists the patients in hospital at one moment. The layout is either one flat list with cached
 * cards, or a specialty grid that drives an admissions grid, as InpatientList::groupedBySpecialty
 * says. That flag is read once in the constructor and fixes the columns, the card fields and
 * whether the specialty grid is visible. UpdateTabelas stamps m_moment and reloads the grids at
 * that moment, restoring each cursor by its key. showAdmissions lists the admissions of the chosen
 * specialty at the same moment. Reloads happen on construction, on database change notifications
 * and whenever the window becomes active.
 */
#include "TfrmVisualizaPacientesInternados.h"

#include "GridPosition.h"
#include "InpatientList.h"
#include "ListPreview.h"
#include "ListPrintout.h"
#include "RecordCard.h"
#include "db/DatabaseEvents.h"
#include "services/BaseServices.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXGrid.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace corvalis {

namespace {

using F = GridColumn::Format;
// Key of the admission rows, used to restore the cursor and, in flat mode, to find the card.
const QString Internamento = QStringLiteral("CD_INTERNAMENTO");
// Key of the specialty rows; its value selects which admissions the second grid lists.
const QString Especialidade = QStringLiteral("CD_MASTER");

// Card of the flat mode, looked up in m_cards by admission key.
QList<RecordCard::Field> simpleCard()
{
    return {{QStringLiteral("CD_PRONTUARIO"), QStringLiteral("Prontuário")},
            {QStringLiteral("DT_NASCIMENTO"), QStringLiteral("Data de Nascimento")},
            {QStringLiteral("SEXO"), QStringLiteral("Sexo")},
            {QStringLiteral("IDADE_ATUAL"), QStringLiteral("Idade")},
            {QStringLiteral("ENDERECO"), QStringLiteral("Endereço")},
            {QStringLiteral("TELEFONE"), QStringLiteral("Telefone")},
            {QStringLiteral("BAIRRO"), QStringLiteral("Bairro")},
            {QStringLiteral("NUMERO"), QStringLiteral("Número")},
            {QStringLiteral("NM_CIDADE"), QStringLiteral("Cidade")},
            {QStringLiteral("DT_INTERNACAO"), QStringLiteral("Data da Internação")},
            {QStringLiteral("CD_QUARTO"), QStringLiteral("Código do Quarto")},
            {QStringLiteral("NM_QUARTO"), QStringLiteral("Descrição do Quarto")},
            {QStringLiteral("LEITO"), QStringLiteral("Código do Leito")},
            {QStringLiteral("NM_LEITO"), QStringLiteral("Descrição do Leito")},
            {QStringLiteral("TIPO_LEITO"), QStringLiteral("Tipo do Leito")},
            {QStringLiteral("NM_ESPECIALIDADE"), QStringLiteral("Especialidade")},
            {QStringLiteral("NM_MEDICO"), QStringLiteral("Médico")},
            {QStringLiteral("NM_CONVENIO"), QStringLiteral("Convênio")}};
}

// Card of the grouped mode, filled from InpatientList::details of one admission at a time.
QList<RecordCard::Field> groupedCard()
{
    return {{QStringLiteral("CD_PRONTUARIO"), QStringLiteral("Prontuário")},
            {QStringLiteral("DT_NASCIMENTO"), QStringLiteral("Dt. Nasc.")},
            {QStringLiteral("SEXO"), QStringLiteral("Sexo")},
            {QStringLiteral("IDADE_ATUAL"), QStringLiteral("Idade")},
            {QStringLiteral("ENDERECO"), QStringLiteral("Endereço")},
            {QStringLiteral("NUMERO"), QStringLiteral("Número")},
            {QStringLiteral("BAIRRO"), QStringLiteral("Bairro")},
            {QStringLiteral("TELEFONE"), QStringLiteral("Telefone")},
            {QStringLiteral("NM_CIDADE"), QStringLiteral("Cidade")},
            {QStringLiteral("NM_TIPO_APOSENTO"), QStringLiteral("Tipo Aposento")},
            {QStringLiteral("CD_QUARTO"), QStringLiteral("Quarto")},
            {QStringLiteral("LEITO"), QStringLiteral("Leito")},
            {QStringLiteral("NM_MEDICO"), QStringLiteral("Médico")},
            {QStringLiteral("NM_CONVENIO"), QStringLiteral("Convênio")}};
}

} // namespace

TfrmVisualizaPacientesInternados::TfrmVisualizaPacientesInternados(Session &session, QWidget *parent)
    : TfrmModeloMdiChild(session, parent)
{
    setObjectName(QStringLiteral("frmVisualizaPacientesInternados"));
    setWindowTitle(QStringLiteral("Relação de clientes internados"));
    // m_grouped is set only here, so the chosen layout stays for the life of this window.
    m_grouped = InpatientList(services().connection).groupedBySpecialty();
    auto *layout = new QVBoxLayout(this);
    auto *niveis = new QSplitter(Qt::Vertical, this);
    grdEspecialidades = new TQXGrid(niveis);
    grdEspecialidades->setObjectName(QStringLiteral("grdEspecialidades"));
    grdEspecialidades->setColumns({{Especialidade, QStringLiteral("Código"), 60, F::Integer},
                                   {QStringLiteral("NM_ESPECIALIDADE"), QStringLiteral("Especialidade"), 300, F::Text},
                                   {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), 80, F::Integer}});
    // In flat mode the specialty grid still exists and sits in the splitter, only hidden.
    grdEspecialidades->setVisible(m_grouped);
    grdInternados = new TQXGrid(niveis);
    grdInternados->setObjectName(QStringLiteral("grdInternados"));
    // The two layouts differ in captions and widths. Incremental search by name is set only in
    // flat mode.
    if (m_grouped)
        grdInternados->setColumns(
            {{Internamento, QStringLiteral("Cód. Internação"), 90, F::Integer},
             {QStringLiteral("NM_PACIENTE"), QStringLiteral("Paciente"), 300, F::Text},
             {QStringLiteral("DT_INTERNACAO"), QStringLiteral("Dt. Internação"), 120, F::DateTime}});
    else {
        grdInternados->setColumns(
            {{Internamento, QStringLiteral("Internação"), 70, F::Integer},
             {QStringLiteral("NM_PACIENTE"), QStringLiteral("Nome do Cliente"), 320, F::Text},
             {QStringLiteral("DT_INTERNACAO"), QStringLiteral("Data de internação"), 120, F::DateTime}});
        grdInternados->setIncrementalSearch(QStringLiteral("NM_PACIENTE"));
    }
    // The card fields must match where showCard reads from: the details rows when grouped, m_cards
    // otherwise.
    m_card = new RecordCard(m_grouped ? groupedCard() : simpleCard(), niveis);
    m_card->setObjectName(QStringLiteral("card"));
    niveis->addWidget(grdEspecialidades);
    niveis->addWidget(grdInternados);
    niveis->addWidget(m_card);
    layout->addWidget(niveis, 1);
    auto *botoes = new QHBoxLayout;
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnImprimir->setAutoDefault(false);
    botoes->addStretch(1);
    botoes->addWidget(btnImprimir);
    layout->addLayout(botoes);
    resize(720, 560);

    // Choosing another specialty lists its admissions at the stored moment.
    ErrorBoundary::connect(grdEspecialidades, &TQXGrid::currentRowChanged, this, [this] { showAdmissions(); });
    ErrorBoundary::connect(grdInternados, &TQXGrid::currentRowChanged, this, [this] { showCard(); });
    ErrorBoundary::connect(btnImprimir, &QPushButton::clicked, this,
                           &TfrmVisualizaPacientesInternados::btnImprimirClick);
    // Admissions, discharges and bed changes made elsewhere all trigger a full reload.
    auto *eventos = new DatabaseEvents(
        services().connection, {DatabaseEvents::Internamentos, DatabaseEvents::Altas, DatabaseEvents::Leitos}, this);
    ErrorBoundary::connect(eventos, &DatabaseEvents::changed, this, [this] { UpdateTabelas(); });
    UpdateTabelas();
}

void TfrmVisualizaPacientesInternados::changeEvent(QEvent *event)
{
    // The base handler runs first. The reload happens only when the window gains activation, not
    // when it loses it.
    TfrmModeloMdiChild::changeEvent(event);
    // Back on the list, the clerk sees who is in hospital at that moment.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ErrorBoundary::run(this, [this] { UpdateTabelas(); });
}

void TfrmVisualizaPacientesInternados::btnImprimirClick()
{
    ButtonsBusy ocupado({btnImprimir});
    // No parameters are passed, since the printout is of who is in hospital now.
    previewList(session(), ListPrintout(ListPrintout::Kind::Inpatients), {}, this);
}

void TfrmVisualizaPacientesInternados::UpdateTabelas()
{
    // The moment is stamped first, so every list read here and later by showAdmissions uses the
    // same instant.
    m_moment = QDateTime::currentDateTime();
    InpatientList lista(services().connection);
    // Captured before either grid is changed, so the chosen admission can be found again.
    const GridPosition internado = GridPosition::of(grdInternados, Internamento);
    if (m_grouped) {
        const GridPosition especialidade = GridPosition::of(grdEspecialidades, Especialidade);
        // The specialty is restored first so that the code below comes from the restored row. An
        // empty specialty grid gives a null value, and toInt turns it into code 0.
        especialidade.restore(grdEspecialidades, lista.specialties(m_moment), Especialidade);
        const int codigo = grdEspecialidades->currentValue(Especialidade).toInt();
        internado.restore(grdInternados, lista.admissionsOfSpecialty(m_moment, codigo), Internamento);
    } else {
        // Flat mode reads the cards and the admissions at the same moment, so every listed row has
        // its card.
        m_cards = lista.cards(m_moment);
        internado.restore(grdInternados, lista.admissions(m_moment), Internamento);
    }
    showCard();
}

void TfrmVisualizaPacientesInternados::showAdmissions()
{
    const int codigo = grdEspecialidades->currentValue(Especialidade).toInt();
    // The rows are replaced without GridPosition, so the cursor is not carried over from the
    // previous specialty.
    grdInternados->setRows(InpatientList(services().connection).admissionsOfSpecialty(m_moment, codigo));
    showCard();
}

void TfrmVisualizaPacientesInternados::showCard()
{
    const QVariant internacao = grdInternados->currentValue(Internamento);
    if (m_grouped) {
        // Grouped mode queries one admission's details on each cursor move. With no admission
        // selected the card is cleared.
        if (internacao.isNull())
            m_card->clear();
        else
            m_card->showRow(InpatientList(services().connection).details(internacao.toInt()),
                            QStringLiteral("INTERNACAO"), internacao);
        return;
    }
    // Flat mode looks up the cached cards by the current admission key.
    m_card->showRow(m_cards, Internamento, internacao);
}

} // namespace corvalis
