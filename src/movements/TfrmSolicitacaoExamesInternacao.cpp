/*
 * Builds and drives the screen where exams are requested for an admitted patient. Leaving or
 * searching the attendance field runs edtCdAtendimentoExit, which loads the admission through
 * ExamRequests, fills the header and puts the requests already stored into m_lista. The exam
 * lookup's found and notFound signals run examExit, which checks the exam against the patient's
 * age and sex; only an accepted exam unlocks the observation and "Adicionar Exame". Adding,
 * editing and deleting change m_lista in memory only, and btnConfirmarClick writes the whole list
 * and then calls the installed printer. m_admission, m_competencia, m_exame and m_exameAceito
 * carry state between these steps, and reset clears all of them except m_competencia.
 */
#include "TfrmSolicitacaoExamesInternacao.h"

#include "ScreenFields.h"

#include "AdmissionDataLookups.h"
#include "TfrmPesquisaInternacao.h"
#include "db/TFrmConecta.h"
#include "services/OperacaoRecusada.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXLockup.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvalis {

using ScreenFields::lineEdit;

namespace {

// A function-local static, so one printer serves every instance of the form. It starts empty, and
// btnConfirmarClick tests it before each call.
TfrmSolicitacaoExamesInternacao::RequestPrinter &printer()
{
    static TfrmSolicitacaoExamesInternacao::RequestPrinter p;
    return p;
}

// The external-attendance kind of an inpatient's exam request form.
constexpr int TipoAtendimentoExterno = 11;

} // namespace

// Screens already open see the new printer too, because they read the shared static on each
// confirm.
void TfrmSolicitacaoExamesInternacao::setRequestPrinter(RequestPrinter p)
{
    printer() = std::move(p);
}

// The field map ties the Internacao and Exame refusal fields to the attendance field and the exam
// lookup. reset runs after buildScreen because it clears widgets that must already exist.
TfrmSolicitacaoExamesInternacao::TfrmSolicitacaoExamesInternacao(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
{
    setObjectName(QStringLiteral("frmSolicitacaoExamesInternacao"));
    setWindowTitle(QStringLiteral("Solicitação de exames dos internados"));
    buildScreen();
    setFieldMap({{Recusa::Campo::Internacao, edtCdAtendimento}, {Recusa::Campo::Exame, m_exameLkp}});
    reset();
}

void TfrmSolicitacaoExamesInternacao::buildScreen()
{
    Connection &c = session().conecta().SQLCnPrincipal();
    auto *layout = new QVBoxLayout(this);
    auto *cabecalho = new QGroupBox(this);
    auto *grid = new QGridLayout(cabecalho);
    edtCdAtendimento = ScreenFields::textField(cabecalho, "edtCdAtendimento", 10);
    // Only digits are accepted, and an empty field is allowed, so code() reads an empty field as
    // 0.
    edtCdAtendimento->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtCdAtendimento));
    btnPesquisa = new QToolButton(cabecalho);
    btnPesquisa->setObjectName(QStringLiteral("btnPesquisa"));
    btnPesquisa->setText(QStringLiteral("..."));
    btnPesquisa->setFocusPolicy(Qt::NoFocus);
    edtDtAtendimento = lineEdit(cabecalho, "edtDtAtendimento");
    edtCliente = lineEdit(cabecalho, "edtCliente");
    edtIdade = lineEdit(cabecalho, "edtIdade");
    edtConvenio = lineEdit(cabecalho, "edtConvenio");
    edtMedico = lineEdit(cabecalho, "edtMedico");
    auto *codigoLayout = new QHBoxLayout;
    codigoLayout->addWidget(edtCdAtendimento);
    codigoLayout->addWidget(btnPesquisa);
    grid->addWidget(new QLabel(QStringLiteral("Cód. Atendimento:"), cabecalho), 0, 0);
    grid->addLayout(codigoLayout, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Dt. Atendimento:"), cabecalho), 0, 2);
    grid->addWidget(edtDtAtendimento, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Cliente:"), cabecalho), 1, 0);
    grid->addWidget(edtCliente, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Idade:"), cabecalho), 1, 2);
    grid->addWidget(edtIdade, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Convênio:"), cabecalho), 2, 0);
    grid->addWidget(edtConvenio, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Médico:"), cabecalho), 2, 2);
    grid->addWidget(edtMedico, 2, 3);
    layout->addWidget(cabecalho);

    auto *entrada = new QGroupBox(this);
    auto *linha = new QGridLayout(entrada);
    // The lookup starts with an empty competence and no sex. defineSearch replaces this definition
    // once an admission is loaded. The lookup's own messages are off, so refusals come from
    // examExit.
    m_exameLkp = ScreenFields::lookup(c, AdmissionDataLookups::exam({}, {}), entrada, "QXLkpCD_PROC_INTERNO");
    m_exameLkp->setMessagesEnabled(false);
    memObservacao = new QPlainTextEdit(entrada);
    memObservacao->setObjectName(QStringLiteral("memObservacao"));
    memObservacao->setMaximumHeight(60);
    btnAdicionar = new QPushButton(QStringLiteral("Adicionar Exame"), entrada);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    linha->addWidget(new QLabel(QStringLiteral("Exame:"), entrada), 0, 0);
    linha->addWidget(m_exameLkp, 0, 1);
    linha->addWidget(new QLabel(QStringLiteral("Observação:"), entrada), 1, 0);
    linha->addWidget(memObservacao, 1, 1);
    linha->addWidget(btnAdicionar, 1, 2);
    layout->addWidget(entrada);

    m_grid = new TQXGrid(this);
    m_grid->setObjectName(QStringLiteral("grdExames"));
    m_grid->setColumns(
        {{QStringLiteral("CD_PROC_INTERNO"), QStringLiteral("Cód.Exame"), 80, GridColumn::Format::Integer},
         {QStringLiteral("NM_PROC_INTERNO"), QStringLiteral("Exame"), 300, GridColumn::Format::Text},
         {QStringLiteral("OBSERVACAO"), QStringLiteral("Observação"), 300, GridColumn::Format::Text}});
    // The grid's context menu is built from the actions added to it below.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    actExcluir = new QAction(QStringLiteral("Excluir"), m_grid);
    actExcluir->setObjectName(QStringLiteral("actExcluir"));
    actEditar = new QAction(QStringLiteral("Editar"), m_grid);
    actEditar->setObjectName(QStringLiteral("actEditar"));
    m_grid->addAction(actExcluir);
    m_grid->addAction(actEditar);
    layout->addWidget(m_grid, 1);

    auto *rodape = new QHBoxLayout;
    chkNaoGerarImpressos = new QCheckBox(QStringLiteral("Não gerar impressos"), this);
    chkNaoGerarImpressos->setObjectName(QStringLiteral("chkNaoGerarImpressos"));
    rodape->addWidget(chkNaoGerarImpressos);
    rodape->addLayout(ScreenFields::buttons(this, btnConfirmar, btnCancelar, QStringLiteral("Confirmar"),
                                            QStringLiteral("Cancelar")));
    layout->addLayout(rodape);

    // editingFinished fires on Enter and on losing focus. edtCdAtendimentoExit ignores a code that
    // is already loaded, so leaving the field again keeps the list being built.
    ErrorBoundary::connect(edtCdAtendimento, &QLineEdit::editingFinished, this, [this] { edtCdAtendimentoExit(); });
    ErrorBoundary::connect(btnPesquisa, &QToolButton::clicked, this, [this] {
        // The admission is loaded, and focus moves to the exam, only when the search returns true
        // and a positive code was put into the field.
        if (TfrmPesquisaInternacao::search(session(), this, TTipoResult::trInternacao, edtCdAtendimento,
                                           TPesquisaInternadoTF::tpiTodos)
            && code() > 0) {
            edtCdAtendimentoExit();
            CheckSequence::focus(m_exameLkp);
        }
    });
    // Both signals go to examExit. For an exam that was not found, examRefusal supplies the
    // refusal.
    ErrorBoundary::connect(m_exameLkp, &TQXLockup::found, this, [this] { examExit(); });
    ErrorBoundary::connect(m_exameLkp, &TQXLockup::notFound, this, [this] { examExit(); });
    ErrorBoundary::connect(btnAdicionar, &QPushButton::clicked, this, [this] { btnAdicionarClick(); });
    ErrorBoundary::connect(actExcluir, &QAction::triggered, this, [this] { actExcluirClick(); });
    ErrorBoundary::connect(actEditar, &QAction::triggered, this, [this] { actEditarClick(); });
    ErrorBoundary::connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    ErrorBoundary::connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
}

int TfrmSolicitacaoExamesInternacao::code() const
{
    // " 42 " gives 42; empty or non-numeric text gives 0, which callers treat as no admission.
    return edtCdAtendimento->text().trimmed().toInt();
}

// One flag locks or unlocks both the observation and the add button, so text can only be added for
// an exam that passed examExit.
void TfrmSolicitacaoExamesInternacao::setEntryEditable(bool observacao)
{
    memObservacao->setReadOnly(!observacao);
    btnAdicionar->setEnabled(observacao);
}

// The attendance code is left in its field. Callers that want it gone, such as confirm and cancel,
// clear it themselves.
void TfrmSolicitacaoExamesInternacao::reset()
{
    m_admission = {};
    m_lista.clear();
    m_exame = {};
    m_exameAceito = false;
    for (QLineEdit *e : {edtDtAtendimento, edtCliente, edtIdade, edtConvenio, edtMedico})
        e->clear();
    m_exameLkp->clear();
    memObservacao->clear();
    setEntryEditable(false);
    showList();
}

void TfrmSolicitacaoExamesInternacao::showList()
{
    QList<QVariantList> rows;
    // Grid rows follow m_lista.visible() in order. actEditarClick and actExcluirClick rely on the
    // grid row index matching the index into visible().
    for (const ExamRequestRow &r : m_lista.visible())
        rows << QVariantList {r.procInterno, r.nome, r.observacao};
    m_grid->setRows(RowSet(
        {QStringLiteral("CD_PROC_INTERNO"), QStringLiteral("NM_PROC_INTERNO"), QStringLiteral("OBSERVACAO")}, rows));
    actExcluir->setEnabled(!rows.isEmpty());
    actEditar->setEnabled(!rows.isEmpty());
}

void TfrmSolicitacaoExamesInternacao::defineSearch()
{
    // The exam search is narrowed to the admission's competence and to the patient's sex.
    m_exameLkp->setDefinition(AdmissionDataLookups::exam(m_competencia, m_admission.sexo));
}

void TfrmSolicitacaoExamesInternacao::edtCdAtendimentoExit()
{
    const int internacao = code();
    // The early return on the same admission keeps unsaved rows when the field loses focus twice.
    // A different code resets first, so any rows not yet confirmed are discarded.
    if (internacao <= 0 || internacao == m_admission.internacao)
        return;
    reset();
    ExamRequests requests(session().conecta().SQLCnPrincipal());
    const ExamAdmission a = requests.load(internacao);
    if (!a.encontrada) {
        // After the reset the screen stays empty but the typed code stays, and the refusal points
        // at that field.
        showRefusal(ExamRequests::notFound());
        return;
    }
    m_admission = a;
    m_competencia = requests.competence();
    edtDtAtendimento->setText(a.dtInternacao.date().toString(QStringLiteral("dd/MM/yyyy")));
    edtCliente->setText(a.cdNmPaciente);
    edtIdade->setText(QString::number(a.idadeAtual));
    edtConvenio->setText(a.cdNmConvenio);
    edtMedico->setText(a.cdNmMedico);
    m_lista.load(requests.stored(internacao));
    showList();
    defineSearch();
}

void TfrmSolicitacaoExamesInternacao::examExit()
{
    // Nothing is done until an admission has been loaded.
    const int exame = m_exameLkp->intCode();
    if (exame <= 0 || !m_admission.encontrada)
        return;
    ExamRequests requests(session().conecta().SQLCnPrincipal());
    m_exame = requests.exam(exame, m_competencia);
    // Cleared before the checks, so a refused exam can never be added through btnAdicionarClick.
    m_exameAceito = false;
    if (const auto recusa = ExamRequests::examRefusal(m_exame, m_admission.idadeAtual, m_admission.sexo)) {
        if (!m_exame.encontrado)
            m_exameLkp->ClearResult();
        setEntryEditable(false);
        showRefusal(*recusa);
        return;
    }
    const int existente = m_lista.find(exame);
    // An exam already in the list brings back the observation it was given.
    if (existente >= 0)
        memObservacao->setPlainText(m_lista.visible().at(existente).observacao);
    m_exameAceito = true;
    setEntryEditable(true);
    CheckSequence::focus(memObservacao);
}

void TfrmSolicitacaoExamesInternacao::btnAdicionarClick()
{
    const int exame = m_exameLkp->intCode();
    // An exam code that is zero or negative, or one that has not passed examExit, is refused here.
    // This also covers an add pressed with nothing typed.
    if (exame <= 0 || !m_exameAceito) {
        showRefusal(ExamRequests::noExam());
        return;
    }
    ExamRequestRow row;
    row.atendimento = m_admission.internacao;
    row.procInterno = exame;
    row.nome = m_exame.nome;
    // The observation is cut to 300 characters; for example, 350 typed characters keep the first
    // 300.
    row.observacao = memObservacao->toPlainText().left(300);
    row.competencia = m_competencia;
    m_lista.add(row);
    showList();
    // The entry is locked again, so the next exam must pass examExit before it can be added.
    setEntryEditable(false);
    m_exameLkp->clear();
    memObservacao->clear();
    m_exame = {};
    m_exameAceito = false;
    CheckSequence::focus(m_exameLkp);
}

void TfrmSolicitacaoExamesInternacao::actEditarClick()
{
    const int row = m_grid->currentRowIndex();
    if (row < 0 || row >= m_lista.visible().size())
        return;
    const ExamRequestRow r = m_lista.visible().at(row);
    // The observation is set before the lookup runs. examExit then fills it again from the list
    // for the same exam and unlocks the entry.
    memObservacao->setPlainText(r.observacao);
    m_exameLkp->setCode(r.procInterno);
    m_exameLkp->FindRecord(false); // runs the exam's checks
    CheckSequence::focus(m_exameLkp);
}

void TfrmSolicitacaoExamesInternacao::actExcluirClick()
{
    const int row = m_grid->currentRowIndex();
    if (row < 0 || row >= m_lista.visible().size())
        return;
    // The default answer is No.
    if (!Dialogs::question(ExamRequests::PerguntaExcluir, ExamRequests::TituloExcluir, this, Dialogs::Answer::No))
        return;
    // The row is removed by its visible index, which matches the grid row.
    m_lista.remove(row);
    showList();
}

void TfrmSolicitacaoExamesInternacao::btnConfirmarClick()
{
    // internacao is 0 when no admission was found or the field is blank, so validate can refuse
    // both cases.
    const int internacao = m_admission.encontrada ? m_admission.internacao : 0;
    if (const auto recusa = ExamRequests::validate(edtCdAtendimento->text().trimmed().isEmpty() ? 0 : internacao)) {
        showRefusal(*recusa);
        return;
    }
    bool gravou = false;
    {
        // The braces limit the busy state to the write and the print, so the buttons are free
        // again before the screen resets.
        ButtonsBusy busy({btnConfirmar, btnCancelar});
        try {
            const int escritos = ExamRequests(session().conecta().SQLCnPrincipal()).confirm(internacao, m_lista.all());
            // This is set as soon as confirm returns, before printing.
            gravou = true;
            // Printing needs at least one row written, the "Não gerar impressos" box unchecked and
            // a printer installed.
            if (escritos > 0 && !chkNaoGerarImpressos->isChecked() && printer())
                printer()(session(), this, internacao, TipoAtendimentoExterno, m_admission.convenio, true);
        } catch (const OperacaoRecusada &recusada) {
            // A refusal from the write is shown as a refusal. Other exceptions are logged and
            // reported with the generic write-failure message.
            Dialogs::recusa(recusada.recusa(), this);
        } catch (const std::exception &error) {
            qWarning("%s", error.what());
            Dialogs::information(ExamRequests::FalhaGravacao, ExamRequests::TituloFalhaGravacao, this);
        }
    }
    // A failed write keeps the list, so it can be confirmed again.
    if (!gravou)
        return;
    // On success the code, the list and the header are cleared, and focus returns to the code for
    // the next patient.
    edtCdAtendimento->clear();
    reset();
    CheckSequence::focus(edtCdAtendimento);
}

void TfrmSolicitacaoExamesInternacao::btnCancelarClick()
{
    edtCdAtendimento->clear();
    reset();
    CheckSequence::focus(edtCdAtendimento);
}

bool TfrmSolicitacaoExamesInternacao::FormCloseQuery()
{
    // With no code typed the form closes without asking. Otherwise it asks, defaulting to No, even
    // when the list is empty.
    if (code() <= 0)
        return true;
    return Dialogs::question(ExamRequests::PerguntaFechar, ExamRequests::TituloFechar, this, Dialogs::Answer::No);
}

} // namespace corvalis
