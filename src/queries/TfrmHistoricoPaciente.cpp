/*
 * Shows a chosen patient's recorded data and admission history read-only, and lets the selected
 * admission be exported through SusExportOperations. Control moves in steps. The lookup's found
 * signal fills the patient fields through showPatient, and the Histórico button loads the
 * admissions grid. Each change of current admission reloads rooms, physicians, discharges, births,
 * diagnoses and procedure for that admission code, and each change of current discharge reloads
 * the transfer fields. reset() clears the fields and admissions and then reloads the dependent
 * lists for code 0. All signal connections made in the constructor go through
 * ErrorBoundary::connect.
 */
#include "TfrmHistoricoPaciente.h"

#include "AdmissionSearchQuery.h"
#include "PatientHistory.h"
#include "SusExportOperations.h"
#include "services/BaseServices.h"
#include "services/Session.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXLockup.h"
#include "ui/search/TfrmPesquisaClientesNovo.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace corvalis {

namespace {

using F = GridColumn::Format;

// A bold, centred, framed caption placed above each grid or group of fields.
QLabel *banner(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::StyledPanel);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

TQXGrid *grid(const char *name, const QList<GridColumn> &columns, QWidget *parent)
{
    auto *g = new TQXGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setColumns(columns);
    g->setSortingEnabled(false);
    return g;
}

// The cursor shows the hourglass while the export runs.
class Hourglass
{
public:
    // The override cursor is pushed on construction and popped in the destructor, so it is
    // restored even when the export throws. Copying is deleted so that one push never gets two
    // pops.
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;
};

} // namespace

TfrmHistoricoPaciente::TfrmHistoricoPaciente(Session &session, QWidget *parent)
    : TfrmModeloMdiChild(session, parent)
{
    setObjectName(QStringLiteral("frmHistoricoPaciente"));
    setWindowTitle(QStringLiteral("Histórico do cliente"));
    auto *layout = new QVBoxLayout(this);

    auto *topo = new QHBoxLayout;
    // The lookup shows no messages of its own; the found, notFound and inactive handlers connected
    // below speak to the user instead. Enter on an empty code is set to start a search.
    m_cliente = new TQXLockup(services().connection, AdmissionSearchQuery::patientLookup(), this);
    m_cliente->setObjectName(QStringLiteral("QXLkpREGISTRO"));
    m_cliente->setMessagesEnabled(false);
    m_cliente->setSearchOnEmptyEnter(true);
    auto *rotulo = new QLabel(QStringLiteral("Cliente:"), this);
    rotulo->setBuddy(m_cliente->codeEdit());
    btnHistorico = new QPushButton(QStringLiteral("Histórico"), this);
    btnHistorico->setObjectName(QStringLiteral("btnHistorico"));
    btnHistorico->setAutoDefault(false);
    topo->addWidget(rotulo);
    topo->addWidget(m_cliente, 1);
    topo->addWidget(btnHistorico);
    layout->addLayout(topo);

    auto *dados = new QGridLayout;
    // addField puts each pair at caption column 2*column, so these six fields form two rows of
    // three caption/edit pairs.
    addField(dados, 0, 0, QStringLiteral("Nascimento:"), "edtNASCIMENTO");
    addField(dados, 0, 1, QStringLiteral("Sexo:"), "edtSEXO");
    addField(dados, 0, 2, QStringLiteral("Bairro:"), "edtBAIRRO");
    addField(dados, 1, 0, QStringLiteral("Endereço:"), "edtENDERECO");
    addField(dados, 1, 1, QStringLiteral("Cidade:"), "edtCIDADE");
    addField(dados, 1, 2, QStringLiteral("Prontuário:"), "edtPRONTUARIO");
    layout->addLayout(dados);

    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("pgcHistorico"));
    m_abas->setTabPosition(QTabWidget::South);

    auto *geral = new QWidget(m_abas);
    auto *geralLayout = new QVBoxLayout(geral);
    grdInternacoes = grid("grdInternacoes",
                          {{QStringLiteral("CD_INTERNAMENTO"), QStringLiteral("Internação"), 80, F::Integer},
                           {QStringLiteral("DT_INTERNACAO"), QStringLiteral("Entrada"), 120, F::DateTime},
                           {QStringLiteral("DT_ALTA"), QStringLiteral("Saída"), 120, F::DateTime},
                           {QStringLiteral("ESPECIALIDADE"), QStringLiteral("Especialidade"), 200, F::Text},
                           {QStringLiteral("CONVENIO"), QStringLiteral("Convênio"), 200, F::Text}},
                          geral);
    // Export is offered only from the admissions grid's context menu. admissionChanged turns the
    // action on or off for the current admission.
    actExportarSUS = new QAction(QStringLiteral("Exportar SUS"), grdInternacoes);
    actExportarSUS->setObjectName(QStringLiteral("actExportarSUS"));
    grdInternacoes->addAction(actExportarSUS);
    grdInternacoes->setContextMenuPolicy(Qt::ActionsContextMenu);
    grdQuartos = grid("grdQuartos",
                      {{QStringLiteral("DT_MOVIMENTO"), QStringLiteral("Data"), 120, F::DateTime},
                       {QStringLiteral("VALOR1"), QStringLiteral("Cod. Quarto"), 80, F::Integer},
                       {QStringLiteral("NM_QUARTO"), QStringLiteral("Desc. Quarto"), 150, F::Text},
                       {QStringLiteral("VALOR2"), QStringLiteral("Cod. Leito"), 80, F::Integer},
                       {QStringLiteral("NM_LEITO"), QStringLiteral("Desc. Leito"), 150, F::Text},
                       {QStringLiteral("USUARIO"), QStringLiteral("Usuário"), 150, F::Text}},
                      geral);
    grdMedicos = grid("grdMedicos",
                      {{QStringLiteral("DT_MOVIMENTO"), QStringLiteral("Data"), 120, F::DateTime},
                       {QStringLiteral("MEDICO"), QStringLiteral("Médico"), 250, F::Text},
                       {QStringLiteral("USUARIO"), QStringLiteral("Usuário"), 150, F::Text}},
                      geral);
    // The stretch factors give the admissions grid twice the height of each of the two lists below
    // it.
    geralLayout->addWidget(banner(QStringLiteral("I N T E R N A Ç Õ E S"), geral));
    geralLayout->addWidget(grdInternacoes, 2);
    geralLayout->addWidget(banner(QStringLiteral("Q U A R T O S / L E I T O S"), geral));
    geralLayout->addWidget(grdQuartos, 1);
    geralLayout->addWidget(banner(QStringLiteral("M É D I C O S"), geral));
    geralLayout->addWidget(grdMedicos, 1);
    m_abas->addTab(geral, QStringLiteral("Geral"));

    auto *altas = new QWidget(m_abas);
    auto *altasLayout = new QVBoxLayout(altas);
    grdAltas = grid("grdAltas",
                    {{QStringLiteral("CD_ALTA"), QStringLiteral("Alta"), 70, F::Integer},
                     {QStringLiteral("DT_ALTA"), QStringLiteral("Data"), 120, F::DateTime},
                     {QStringLiteral("ALTA_RETORNO"), QStringLiteral("Alta/Retorno"), 90, F::Text},
                     {QStringLiteral("NR_DOC_OBITO"), QStringLiteral("Nr. Doc. Óbito"), 110, F::Text},
                     {QStringLiteral("TIPO_ALTA"), QStringLiteral("Tipo de alta"), 220, F::Text},
                     {QStringLiteral("USUARIO"), QStringLiteral("Usuário"), 150, F::Text}},
                    altas);
    altasLayout->addWidget(banner(QStringLiteral("D E T A L H E S   D A   A L T A"), altas));
    altasLayout->addWidget(grdAltas, 1);
    altasLayout->addWidget(banner(QStringLiteral("D E T A L H E S   D A   T R A N S F E R Ê N C I A"), altas));
    auto *transferencia = new QGridLayout;
    addField(transferencia, 0, 0, QStringLiteral("Cidade/UF:"), "edtCIDADE_UF");
    addField(transferencia, 1, 0, QStringLiteral("Entidade:"), "edtNM_ENTIDADE_REMOCAO");
    addField(transferencia, 2, 0, QStringLiteral("Motivo:"), "edtMOTIVO");
    altasLayout->addLayout(transferencia);
    m_abas->addTab(altas, QStringLiteral("Detalhes das Altas"));

    // The births tab is kept in a member so that showPatient can hide it and reset can show it
    // again.
    m_tabPartos = new QWidget(m_abas);
    auto *partosLayout = new QVBoxLayout(m_tabPartos);
    grdPartos = grid("grdPartos",
                     {{QStringLiteral("ID"), QStringLiteral("Código"), 60, F::Integer},
                      {QStringLiteral("DT_NASCIMENTO"), QStringLiteral("Nascimento"), 120, F::DateTime},
                      {QStringLiteral("SEXO"), QStringLiteral("Sexo"), 90, F::Text},
                      {QStringLiteral("PARTO"), QStringLiteral("Parto"), 80, F::Text},
                      {QStringLiteral("NASCIDO"), QStringLiteral("Nascido"), 90, F::Text},
                      {QStringLiteral("ESTATURA"), QStringLiteral("Estatura"), 70, F::Decimal},
                      {QStringLiteral("GESTACAO"), QStringLiteral("Gestação"), 100, F::Text},
                      {QStringLiteral("PESO"), QStringLiteral("Peso"), 70, F::Decimal},
                      {QStringLiteral("UND_PESO"), QStringLiteral("Unidade"), 60, F::Text},
                      {QStringLiteral("CD_DECLARACAO_NAT_VIVO"), QStringLiteral("Dec. NATVIVO"), 110, F::Text}},
                     m_tabPartos);
    partosLayout->addWidget(banner(
        QStringLiteral("C O N T R O L E   D E   P A R T O S   -   D E T A L H E S   N A T I V I V O S"), m_tabPartos));
    partosLayout->addWidget(grdPartos, 1);
    m_abas->addTab(m_tabPartos, QStringLiteral("Controle de partos"));

    auto *tratamento = new QWidget(m_abas);
    auto *tratamentoLayout = new QVBoxLayout(tratamento);
    tratamentoLayout->addWidget(banner(QStringLiteral("D E T A L H E S   D O   T R A T A M E N T O"), tratamento));
    auto *cids = new QGridLayout;
    addField(cids, 0, 0, QStringLiteral("CID Primário:"), "edtCID_PRIMARIO");
    addField(cids, 1, 0, QStringLiteral("CID Secundário:"), "edtCID_SECUNDARIO");
    addField(cids, 2, 0, QStringLiteral("CID Óbito:"), "edtCID_OBITO");
    addField(cids, 3, 0, QStringLiteral("CID Causa Óbito:"), "edtCID_CAUSA_OBITO");
    addField(cids, 4, 0, QStringLiteral("Procedimento CIH:"), "edtPROCEDIMENTO");
    tratamentoLayout->addLayout(cids);
    tratamentoLayout->addStretch(1);
    m_abas->addTab(tratamento, QStringLiteral("Tratamento"));
    layout->addWidget(m_abas, 1);

    auto *barra = new QStatusBar(this);
    barra->setObjectName(QStringLiteral("stbContadores"));
    barra->setSizeGripEnabled(false);
    // There are five counters, one per list, and updateCounters fills them by position. Their
    // count must match the entries of its list.
    for (int i = 0; i < 5; ++i) {
        auto *contador = new QLabel(barra);
        contador->setObjectName(QStringLiteral("lblContador%1").arg(i + 1));
        barra->addWidget(contador, 1);
        m_counters << contador;
    }
    layout->addWidget(barra);
    resize(860, 640);

    // The search dialog gets the lookup as the target for the chosen patient. Focus goes back to
    // the code edit once search returns.
    m_cliente->setSearchHandler([this] {
        TfrmPesquisaClientesNovo::Opcoes opcoes;
        opcoes.alvoCliente = m_cliente;
        TfrmPesquisaClientesNovo::search(this->session(), this, opcoes);
        CheckSequence::focus(m_cliente->codeEdit());
    });
    ErrorBoundary::connect(m_cliente, &TQXLockup::found, this, [this] { patientFound(); });
    ErrorBoundary::connect(m_cliente, &TQXLockup::notFound, this, [this] { patientNotFound(); });
    ErrorBoundary::connect(m_cliente, &TQXLockup::inactive, this, [this] { patientInactive(); });
    ErrorBoundary::connect(btnHistorico, &QPushButton::clicked, this, &TfrmHistoricoPaciente::btnHistoricoClick);
    ErrorBoundary::connect(grdInternacoes, &TQXGrid::currentRowChanged, this, [this] { admissionChanged(); });
    ErrorBoundary::connect(grdAltas, &TQXGrid::currentRowChanged, this, [this] { dischargeChanged(); });
    ErrorBoundary::connect(actExportarSUS, &QAction::triggered, this, &TfrmHistoricoPaciente::actExportarSUSExecute);

    // The initial empty state is set only after every signal is connected, then focus starts in
    // the lookup.
    reset();
    CheckSequence::focus(m_cliente->codeEdit());
}

// Creates a captioned read-only edit, with the caption at grid column 2*column and the edit at
// 2*column+1, and registers it in m_fields under its object name. Later code looks edits up as
// "edt" plus a column and dereferences the result, so each name used there must have been added
// here.
QLineEdit *TfrmHistoricoPaciente::addField(QGridLayout *grid, int row, int column, const QString &label,
                                           const char *name)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    auto *caption = new QLabel(label, this);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, column * 2, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(edit, row, column * 2 + 1);
    m_fields.insert(edit->objectName(), edit);
    return edit;
}

QString TfrmHistoricoPaciente::field(const QString &name) const
{
    // A name that was never added gives an empty string.
    const QLineEdit *edit = m_fields.value(name);
    return edit ? edit->text() : QString();
}

QStringList TfrmHistoricoPaciente::counters() const
{
    QStringList texts;
    // The texts come in layout order, the same order in which updateCounters fills them.
    for (const QLabel *label : m_counters)
        texts << label->text();
    return texts;
}

void TfrmHistoricoPaciente::reset()
{
    for (QLineEdit *edit : std::as_const(m_fields))
        edit->clear();
    grdInternacoes->clear();
    // Clearing the admissions grid first means admissionChanged runs with code 0, which empties
    // the dependent grids, fields and counters.
    admissionChanged();
    // The births tab is shown again so that a previous patient's SEXO does not keep it hidden
    // while no patient is chosen.
    m_abas->setTabVisible(m_abas->indexOf(m_tabPartos), true);
    m_abas->setCurrentIndex(0);
}

void TfrmHistoricoPaciente::patientFound()
{
    showPatient(m_cliente->intCode());
}

void TfrmHistoricoPaciente::patientNotFound()
{
    Dialogs::information(QStringLiteral("Cliente não localizado, verifique!"), {}, this);
    // Unlike an inactive patient, a code that is not found also clears the lookup and resets the
    // form before focus returns to it.
    m_cliente->clear();
    reset();
    CheckSequence::focus(m_cliente->codeEdit());
}

void TfrmHistoricoPaciente::patientInactive()
{
    // An inactive patient leaves the lookup and the form as they were.
    Dialogs::information(QStringLiteral("Este cliente encontra-se desativado, verifique!"), {}, this);
    CheckSequence::focus(m_cliente->codeEdit());
}

void TfrmHistoricoPaciente::showPatient(int patient)
{
    // reset runs first, so when the query returns no row the form is left cleared.
    reset();
    const RowSet rows = PatientHistory(services().connection).patient(patient);
    if (rows.isEmpty())
        return;
    // Only the first row is read. The birth date is formatted as a day-first date; the other
    // columns become trimmed text in the edit named "edt" plus the column.
    m_fields.value(QStringLiteral("edtNASCIMENTO"))
        ->setText(rows.value(0, QStringLiteral("NASCIMENTO")).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    for (const char *column : {"SEXO", "BAIRRO", "ENDERECO", "CIDADE", "PRONTUARIO"}) {
        const QString name = QString::fromLatin1(column);
        m_fields.value(QStringLiteral("edt") + name)->setText(rows.value(0, name).toString().trimmed());
    }
    // PatientHistory::showsBirths, given the patient's SEXO value, decides whether the births tab
    // is visible.
    m_abas->setTabVisible(m_abas->indexOf(m_tabPartos),
                          PatientHistory::showsBirths(rows.value(0, QStringLiteral("SEXO")).toString()));
}

void TfrmHistoricoPaciente::btnHistoricoClick()
{
    // The code counts only when the lookup reports a found patient. Otherwise 0 takes the
    // no-patient branch, as does any code of zero or below.
    const int patient = m_cliente->isFound() ? m_cliente->intCode() : 0;
    if (patient <= 0) {
        Dialogs::information(PatientHistory::NoPatientChosen, {}, this);
        CheckSequence::focus(m_cliente->codeEdit());
        return;
    }
    // The first tab is brought forward and the first admission selected. admissionChanged is then
    // called directly so the dependent lists are loaded even when the grid is empty.
    m_abas->setCurrentIndex(0);
    grdInternacoes->setRows(PatientHistory(services().connection).admissions(patient));
    if (!grdInternacoes->isEmpty())
        grdInternacoes->setCurrentRowIndex(0);
    admissionChanged();
    // Focus goes to the grid when it has rows, otherwise back to the code edit.
    CheckSequence::focus(grdInternacoes->isEmpty() ? static_cast<QWidget *>(m_cliente->codeEdit())
                                                   : static_cast<QWidget *>(grdInternacoes));
}

void TfrmHistoricoPaciente::admissionChanged()
{
    // An empty grid gives an invalid QVariant, which becomes admission code 0 below.
    const QVariant admission
        = grdInternacoes->isEmpty() ? QVariant() : grdInternacoes->currentValue(QStringLiteral("CD_INTERNAMENTO"));
    const int code = admission.isValid() ? admission.toInt() : 0;
    PatientHistory history(services().connection);
    // With no admission the lists are read empty.
    grdQuartos->setRows(history.roomsAndBeds(code));
    grdMedicos->setRows(history.physicians(code));
    grdAltas->setRows(history.discharges(code));
    grdPartos->setRows(history.births(code));
    // The first discharge is selected and dischargeChanged is called so the transfer fields follow
    // it.
    if (!grdAltas->isEmpty())
        grdAltas->setCurrentRowIndex(0);
    dischargeChanged();
    const RowSet cids = history.diagnoses(code);
    // Only the first diagnoses row is used; with none, all four CID fields are cleared.
    for (const char *column : {"CID_PRIMARIO", "CID_SECUNDARIO", "CID_OBITO", "CID_CAUSA_OBITO"}) {
        const QString name = QString::fromLatin1(column);
        m_fields.value(QStringLiteral("edt") + name)
            ->setText(cids.isEmpty() ? QString() : cids.value(0, name).toString());
    }
    const RowSet procedure = history.infectionControl(code);
    m_fields.value(QStringLiteral("edtPROCEDIMENTO"))
        ->setText(procedure.isEmpty() ? QString() : procedure.value(0, QStringLiteral("PROCEDIMENTO")).toString());
    // PatientHistory::canExportSus decides the action's enabled state from the admission code and
    // the admission's CD_CONVENIO. Both are invalid QVariants when the grid is empty.
    actExportarSUS->setEnabled(PatientHistory::canExportSus(
        admission,
        grdInternacoes->isEmpty() ? QVariant() : grdInternacoes->currentValue(QStringLiteral("CD_CONVENIO"))));
    // The counters are refreshed last, after every grid holds its new rows.
    updateCounters();
}

void TfrmHistoricoPaciente::dischargeChanged()
{
    // With no discharges, code 0 goes to the transfer query. An empty result clears the three
    // transfer fields.
    const int discharge = grdAltas->isEmpty() ? 0 : grdAltas->currentValue(QStringLiteral("CD_ALTA")).toInt();
    const RowSet rows = PatientHistory(services().connection).transfer(discharge);
    for (const char *column : {"CIDADE_UF", "NM_ENTIDADE_REMOCAO", "MOTIVO"}) {
        const QString name = QString::fromLatin1(column);
        m_fields.value(QStringLiteral("edt") + name)
            ->setText(rows.isEmpty() ? QString() : rows.value(0, name).toString().trimmed());
    }
}

void TfrmHistoricoPaciente::updateCounters()
{
    // The order of this list matches the five status-bar labels from left to right. Each label
    // shows its grid's rowCountShown; three physicians, for example, give "Médicos: 3.".
    const QList<QPair<const char *, const TQXGrid *>> lists = {{"Internamentos: %1.", grdInternacoes},
                                                               {"Médicos: %1.", grdMedicos},
                                                               {"Quarto/Leito: %1.", grdQuartos},
                                                               {"Alta/Retorno: %1.", grdAltas},
                                                               {"Nascimentos: %1.", grdPartos}};
    for (int i = 0; i < lists.size(); ++i)
        m_counters.at(i)->setText(QString::fromUtf8(lists.at(i).first).arg(lists.at(i).second->rowCountShown()));
}

void TfrmHistoricoPaciente::actExportarSUSExecute()
{
    const QVariant admission
        = grdInternacoes->isEmpty() ? QVariant() : grdInternacoes->currentValue(QStringLiteral("CD_INTERNAMENTO"));
    // The same check that enables the action is repeated, so the export returns quietly for an
    // admission that does not qualify.
    if (!PatientHistory::canExportSus(admission, grdInternacoes->currentValue(QStringLiteral("CD_CONVENIO"))))
        return;
    // The user must confirm first; declining returns without any message.
    if (!Dialogs::question(PatientHistory::ExportQuestion, PatientHistory::ExportTitle, this))
        return;
    {
        // The inner scope ends the hourglass before the final message, so the normal cursor is
        // back while that message is shown.
        Hourglass hourglass;
        // A failure is reported by the error boundary; the export stays owed
        // in the ledger and the next synchronisation finishes it.
        SusExportOperations(session().conecta()).ExportaSus(admission.toInt());
    }
    // Reached only when ExportaSus returns without throwing.
    Dialogs::information(PatientHistory::Exported, PatientHistory::ExportTitle, this);
}

} // namespace corvalis
