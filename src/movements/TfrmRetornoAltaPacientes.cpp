/*
 * Readmits a discharged admission. The clerk types or searches an admission code; m_retorno.load
 * checks it, and the screen shows the stay as it was at discharge. The return's physician and
 * sector are then prefilled, and so are the room and bed when both are given. The clerk may change
 * these, or pick a free bed through TfrmPesquisaQuartoLeitoInternamento, which also moves the
 * sector to that of the room. On confirm, request gathers the fields into a PedidoRetorno, which
 * is validated and then confirmed. A log code m_cdLog is reserved on every reset and stays with
 * the screen until a confirm takes it; cancel, FormClose and the destructor discard it through
 * discardLog.
 */
#include "TfrmRetornoAltaPacientes.h"

#include "CodeFieldKeys.h"
#include "MovementLookups.h"
#include "ScreenFields.h"

#include "AdmissionScreenQueries.h"
#include "DischargeScreenQueries.h"
#include "TfrmPesquisaQuartoLeitoInternamento.h"
#include "db/TFrmConecta.h"
#include "services/DateTimeText.h"
#include "services/Session.h"
#include "ui/Application.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXMaskEdit.h"
#include "ui/search/TfrmPesquisaClientesNovo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvalis {

namespace {

using ScreenFields::column;
using ScreenFields::lineEdit;

// Search buttons never take focus, so Tab skips them; the keyboard reaches the same searches
// through the CodeFieldKeys on the code fields.
QToolButton *botaoPesquisa(QWidget *parent, const char *name, const QString &dica)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QStringLiteral("..."));
    button->setToolTip(dica);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The physician's list has its own caption and CRM column and opens empty.
MovementLookups::FieldTexts returnPhysicianTexts()
{
    MovementLookups::FieldTexts t;
    t.searchCaption = QStringLiteral("Pesquisando tabela de \"MÉDICOS\"");
    t.searchColumns = {{QStringLiteral("COD"), QStringLiteral("Código"), 100},
                       {QStringLiteral("MEDICO"), QStringLiteral("Médico"), 350},
                       {QStringLiteral("CRM"), QStringLiteral("CRM"), 100}};
    t.searchStartsOpen = false;
    return t;
}

} // namespace

// m_retorno works on the session's connection as the connected user.
TfrmRetornoAltaPacientes::TfrmRetornoAltaPacientes(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
    , m_retorno(session.conecta(), session.GetUserConnected())
{
    setObjectName(QStringLiteral("frmRetornoAltaPacientes"));
    setWindowTitle(QStringLiteral("Retorno de alta"));
    buildScreen();
    using C = Recusa::Campo;
    // The bed takes no focus: its room does.
    setFieldMap({{C::Internacao, QXDBEdtBtnCD_INTERNAMENTO},
                 {C::Medico, QXLkpCD_MEDICO},
                 {C::Setor, QXLkpCD_SETOR},
                 {C::Quarto, QXDBEdtBtnCD_QUARTO},
                 {C::Leito, QXDBEdtBtnCD_QUARTO},
                 {C::Data, QXMaskEdtDT_RETORNO},
                 {C::Hora, QXMaskEdtHR_RETORNO}});
    // reset needs the widgets built above, and it reserves the screen's first log.
    reset();
}

TfrmRetornoAltaPacientes::~TfrmRetornoAltaPacientes()
{
    // Closed without its close step (the program ending): the log entry held
    // for a return that never came is still removed.
    try {
        discardLog();
    } catch (const std::exception &) {
        // The connection is already gone; the entry stays, unused.
    }
}

void TfrmRetornoAltaPacientes::buildScreen()
{
    // The main connection serves both lookups of the return group.
    Connection &c = session().conecta().SQLCnPrincipal();
    auto *layout = new QVBoxLayout(this);

    auto *cabecalho = new QHBoxLayout;
    QXDBEdtBtnCD_INTERNAMENTO = new QLineEdit(this);
    QXDBEdtBtnCD_INTERNAMENTO->setObjectName(QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
    // Digits only, up to nine of them, so the code always fits an int; an empty field reads as 0
    // with toInt.
    QXDBEdtBtnCD_INTERNAMENTO->setValidator(new QIntValidator(0, 999999999, QXDBEdtBtnCD_INTERNAMENTO));
    QXDBEdtBtnCD_INTERNAMENTO->setMaximumWidth(110);
    btnPesquisaInternacao
        = botaoPesquisa(this, "btnPesquisaInternacao", QStringLiteral("Pesquisar altas recentes (F6)"));
    edtCliente = lineEdit(this, "edtCliente");
    cabecalho->addWidget(new QLabel(QStringLiteral("Internação:"), this));
    cabecalho->addWidget(QXDBEdtBtnCD_INTERNAMENTO);
    cabecalho->addWidget(btnPesquisaInternacao);
    cabecalho->addWidget(new QLabel(QStringLiteral("Cliente:"), this));
    cabecalho->addWidget(edtCliente, 1);
    layout->addLayout(cabecalho);

    // What the admission was when it was discharged.
    auto *anterior = new QGroupBox(QStringLiteral("Dados da internação anterior:"), this);
    auto *ga = new QGridLayout(anterior);
    edtNascimento = lineEdit(anterior, "edtNascimento");
    edtSexo = lineEdit(anterior, "edtSexo");
    edtMedicoAnterior = lineEdit(anterior, "edtMedicoAnterior");
    edtConvenio = lineEdit(anterior, "edtConvenio");
    edtEspecialidade = lineEdit(anterior, "edtEspecialidade");
    edtSetorAnterior = lineEdit(anterior, "edtSetorAnterior");
    edtQuartoAnterior = lineEdit(anterior, "edtQuartoAnterior");
    edtDescQuartoAnterior = lineEdit(anterior, "edtDescQuartoAnterior");
    edtTipoQuarto = lineEdit(anterior, "edtTipoQuarto");
    edtLeitoAnterior = lineEdit(anterior, "edtLeitoAnterior");
    edtDescLeitoAnterior = lineEdit(anterior, "edtDescLeitoAnterior");
    edtDtInternacao = lineEdit(anterior, "edtDtInternacao");
    edtDtAlta = lineEdit(anterior, "edtDtAlta");
    const std::pair<QString, QLineEdit *> pares[] = {
        {QStringLiteral("Data de nascimento:"), edtNascimento},
        {QStringLiteral("Sexo:"), edtSexo},
        {QStringLiteral("Médico:"), edtMedicoAnterior},
        {QStringLiteral("Convênio:"), edtConvenio},
        {QStringLiteral("Especialidade:"), edtEspecialidade},
        {QStringLiteral("Setor:"), edtSetorAnterior},
        {QStringLiteral("Quarto:"), edtQuartoAnterior},
        {QStringLiteral("Descrição do Quarto:"), edtDescQuartoAnterior},
        {QStringLiteral("Tipo do Quarto:"), edtTipoQuarto},
        {QStringLiteral("Leito:"), edtLeitoAnterior},
        {QStringLiteral("Descrição do Leito:"), edtDescLeitoAnterior},
        {QStringLiteral("Data de internação:"), edtDtInternacao},
        {QStringLiteral("Data da alta:"), edtDtAlta},
    };
    int i = 0;
    for (const auto &[rotulo, edit] : pares) {
        // Two pairs go on each grid row: pair i goes to row i/2, with its label in column (i%2)*2
        // and its field beside it. Pair 2 lands in row 1, columns 0 and 1, pair 3 in row 1,
        // columns 2 and 3, and the thirteenth pair sits alone in row 6.
        ga->addWidget(new QLabel(rotulo, anterior), i / 2, (i % 2) * 2);
        ga->addWidget(edit, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    // Only the field columns stretch; the label columns keep their width.
    ga->setColumnStretch(1, 1);
    ga->setColumnStretch(3, 1);
    layout->addWidget(anterior);

    // Where the patient returns to.
    auto *retorno = new QGroupBox(QStringLiteral("Retorno"), this);
    auto *gr = new QGridLayout(retorno);
    // Physicians use the caption and columns of returnPhysicianTexts, and sectors come from the
    // lookup limited to sectors with free beds.
    QXLkpCD_MEDICO = new TQXLockup(c, MovementLookups::physician(returnPhysicianTexts()), retorno);
    QXLkpCD_MEDICO->setObjectName(QStringLiteral("QXLkpCD_MEDICO"));
    QXLkpCD_SETOR = new TQXLockup(c, MovementLookups::sectorWithFreeBeds(), retorno);
    QXLkpCD_SETOR->setObjectName(QStringLiteral("QXLkpCD_SETOR"));
    QXMaskEdtDT_RETORNO = new TQXMaskEdit(TQXMaskEdit::MascaraData, retorno);
    QXMaskEdtDT_RETORNO->setObjectName(QStringLiteral("QXMaskEdtDT_RETORNO"));
    QXMaskEdtHR_RETORNO = new TQXMaskEdit(TQXMaskEdit::MascaraHora, retorno);
    QXMaskEdtHR_RETORNO->setObjectName(QStringLiteral("QXMaskEdtHR_RETORNO"));
    QXDBEdtBtnCD_QUARTO = new QLineEdit(retorno);
    QXDBEdtBtnCD_QUARTO->setObjectName(QStringLiteral("QXDBEdtBtnCD_QUARTO"));
    QXDBEdtBtnCD_QUARTO->setValidator(new QIntValidator(0, 999999999, QXDBEdtBtnCD_QUARTO));
    QXDBEdtBtnCD_QUARTO->setMaximumWidth(90);
    btnPesquisaQuarto = botaoPesquisa(retorno, "btnPesquisaQuarto", QStringLiteral("Pesquisar leitos livres (F6)"));
    QXDBEdtBtnLEITO = lineEdit(retorno, "QXDBEdtBtnLEITO");
    QXDBEdtBtnLEITO->setMaximumWidth(60);
    qxEdtDescQuarto = lineEdit(retorno, "qxEdtDescQuarto");
    qxEdtDescLeito = lineEdit(retorno, "qxEdtDescLeito");
    int row = 0;
    gr->addWidget(new QLabel(QStringLiteral("Médico:"), retorno), row, 0);
    gr->addWidget(QXLkpCD_MEDICO, row++, 1, 1, 5);
    gr->addWidget(new QLabel(QStringLiteral("Setor:"), retorno), row, 0);
    gr->addWidget(QXLkpCD_SETOR, row++, 1, 1, 5);
    gr->addWidget(new QLabel(QStringLiteral("Data:"), retorno), row, 0);
    gr->addWidget(QXMaskEdtDT_RETORNO, row, 1);
    gr->addWidget(new QLabel(QStringLiteral("Hora:"), retorno), row, 2);
    gr->addWidget(QXMaskEdtHR_RETORNO, row++, 3);
    auto *quarto = new QHBoxLayout;
    quarto->addWidget(QXDBEdtBtnCD_QUARTO);
    quarto->addWidget(btnPesquisaQuarto);
    gr->addWidget(new QLabel(QStringLiteral("Quarto:"), retorno), row, 0);
    gr->addLayout(quarto, row, 1);
    gr->addWidget(new QLabel(QStringLiteral("Leito:"), retorno), row, 2);
    gr->addWidget(QXDBEdtBtnLEITO, row++, 3);
    gr->addWidget(new QLabel(QStringLiteral("Descrição do Quarto:"), retorno), row, 0);
    gr->addWidget(qxEdtDescQuarto, row, 1, 1, 2);
    gr->addWidget(new QLabel(QStringLiteral("Descrição do Leito:"), retorno), row, 3);
    gr->addWidget(qxEdtDescLeito, row++, 4, 1, 2);
    gr->setColumnStretch(5, 1);
    layout->addWidget(retorno);

    layout->addLayout(ScreenFields::buttons(this, btnConfirmar, btnCancelar));
    layout->addStretch();

    QWidget *order[] = {QXDBEdtBtnCD_INTERNAMENTO,
                        QXLkpCD_MEDICO->codeEdit(),
                        QXLkpCD_SETOR->codeEdit(),
                        QXMaskEdtDT_RETORNO,
                        QXMaskEdtHR_RETORNO,
                        QXDBEdtBtnCD_QUARTO,
                        btnConfirmar,
                        btnCancelar};
    // Links each widget to the next, so Tab follows this order; the bed and description fields are
    // not in the chain.
    for (size_t k = 0; k + 1 < std::size(order); ++k)
        setTabOrder(order[k], order[k + 1]);

    ErrorBoundary::connect(btnPesquisaInternacao, &QToolButton::clicked, this, [this] { openAdmissionSearch(); });
    ErrorBoundary::connect(btnPesquisaQuarto, &QToolButton::clicked, this, [this] { openBedSearch(); });
    // The bed comes only from the search: a room typed by hand has none yet.
    ErrorBoundary::connect(QXDBEdtBtnCD_QUARTO, &QLineEdit::textEdited, this, [this] {
        for (QLineEdit *edit : {QXDBEdtBtnLEITO, qxEdtDescQuarto, qxEdtDescLeito})
            edit->clear();
    });
    ErrorBoundary::connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    ErrorBoundary::connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    // The admission field gets both the search and admissionExit; the room field gets only the bed
    // search.
    new CodeFieldKeys(
        QXDBEdtBtnCD_INTERNAMENTO, [this] { openAdmissionSearch(); }, [this] { admissionExit(); });
    new CodeFieldKeys(QXDBEdtBtnCD_QUARTO, [this] { openBedSearch(); });
}

void TfrmRetornoAltaPacientes::reset()
{
    // Each reset takes a new log code and overwrites m_cdLog, so a log still held must be
    // discarded first. Cancel does this, and confirm hands its log to the return by zeroing
    // m_cdLog.
    m_cdLog = m_retorno.reserveLog();
    QXDBEdtBtnCD_INTERNAMENTO->clear();
    clearDetails();
    const QDateTime agora = QDateTime::currentDateTime();
    // Date and time start at now, the default moment of the return.
    QXMaskEdtDT_RETORNO->setDate(agora.date());
    QXMaskEdtHR_RETORNO->setTime(agora.time());
}

void TfrmRetornoAltaPacientes::clearDetails()
{
    // Zeroed so that the same code typed again is loaded afresh, and so that btnConfirmarClick
    // sees nothing loaded until loadAdmission succeeds.
    m_internacao = 0;
    for (QLineEdit *edit :
         {edtCliente, edtNascimento, edtSexo, edtMedicoAnterior, edtConvenio, edtEspecialidade, edtSetorAnterior,
          edtQuartoAnterior, edtDescQuartoAnterior, edtTipoQuarto, edtLeitoAnterior, edtDescLeitoAnterior,
          edtDtInternacao, edtDtAlta, QXDBEdtBtnCD_QUARTO, QXDBEdtBtnLEITO, qxEdtDescQuarto, qxEdtDescLeito})
        edit->clear();
    // The admission code and the return date and time are kept.
    QXLkpCD_MEDICO->clear();
    QXLkpCD_SETOR->clear();
}

void TfrmRetornoAltaPacientes::discardLog()
{
    // Zero or negative means no log is held, so a second call, as after FormClose followed by the
    // destructor, does nothing.
    if (m_cdLog <= 0)
        return;
    const int log = m_cdLog;
    // Cleared before the call, so a discard that fails is not tried again later.
    m_cdLog = 0;
    m_retorno.discardLog(log);
}

void TfrmRetornoAltaPacientes::FormClose()
{
    // The log is dropped before the base close step runs.
    discardLog();
    TfrmModeloFormInternacao::FormClose();
}

QDateTime TfrmRetornoAltaPacientes::moment() const
{
    // The return moment as typed. Both the admission check and the free-bed search use it, so
    // changing the date or hour before loading changes what they find.
    return UnionDateTime(QXMaskEdtDT_RETORNO->text(), QXMaskEdtHR_RETORNO->text());
}

void TfrmRetornoAltaPacientes::admissionExit()
{
    // An empty or zero code, or the admission already shown, does nothing, so leaving the field
    // again does not overwrite return fields already edited.
    const int codigo = QXDBEdtBtnCD_INTERNAMENTO->text().trimmed().toInt();
    if (codigo <= 0 || codigo == m_internacao)
        return;
    loadAdmission(codigo);
}

void TfrmRetornoAltaPacientes::loadAdmission(int codigo)
{
    // Checked at the typed return moment before any detail is read.
    const DadosRetorno dados = m_retorno.load(codigo, moment());
    // Cleared whatever the outcome, so a refused or unknown admission leaves m_internacao at 0.
    clearDetails();
    if (dados.recusa) {
        showRefusal(*dados.recusa);
        return;
    }
    const RowSet d = DischargeScreenQueries(session().conecta().SQLCnPrincipal()).details(codigo);
    // With no detail row the screen stays empty and nothing counts as loaded.
    if (d.isEmpty())
        return;
    // Reads one column of the first detail row.
    const auto value = [&d](const char *coluna) { return d.value(0, QString::fromLatin1(coluna)); };
    edtCliente->setText(value("NM_PACIENTE").toString());
    edtNascimento->setText(DateTimeText::formatDate(value("DT_NASCIMENTO").toDate()));
    edtSexo->setText(value("SEXO").toString());
    edtMedicoAnterior->setText(value("NM_MEDICO").toString());
    edtConvenio->setText(value("NM_CONVENIO").toString());
    edtEspecialidade->setText(value("NM_ESPECIALIDADE").toString());
    edtSetorAnterior->setText(value("NM_SETOR").toString());
    edtQuartoAnterior->setText(value("CD_QUARTO").toString());
    edtDescQuartoAnterior->setText(value("NM_QUARTO").toString());
    edtTipoQuarto->setText(value("NM_TIPO_APOSENTO").toString());
    edtLeitoAnterior->setText(value("LEITO").toString());
    edtDescLeitoAnterior->setText(value("NM_LEITO").toString());
    edtDtInternacao->setText(DateTimeText::formatDateTime(value("DT_INTERNACAO").toDateTime()));
    edtDtAlta->setText(DateTimeText::formatDateTime(dados.dtAlta));
    // Set only after every field is filled, so m_internacao always names an admission that is
    // fully shown.
    m_internacao = codigo;

    // The return starts where the patient left: the same physician and
    // sector and, when it is still free, the same bed.
    QXLkpCD_MEDICO->setCode(dados.medico);
    QXLkpCD_MEDICO->FindRecord();
    QXLkpCD_SETOR->setCode(dados.setor);
    QXLkpCD_SETOR->FindRecord();
    // Room and bed are copied only when both codes are positive. Their names reuse the previous
    // stay's names from the detail row, since it is the same bed.
    if (dados.quarto > 0 && dados.leito > 0) {
        QXDBEdtBtnCD_QUARTO->setText(QString::number(dados.quarto));
        QXDBEdtBtnLEITO->setText(QString::number(dados.leito));
        qxEdtDescQuarto->setText(value("NM_QUARTO").toString());
        qxEdtDescLeito->setText(value("NM_LEITO").toString());
    }
}

void TfrmRetornoAltaPacientes::openAdmissionSearch()
{
    // The search writes straight into the admission field, lists discharges only, and shows
    // m_retorno's message.
    TfrmPesquisaClientesNovo::Opcoes opcoes;
    opcoes.alvoInternacao = QXDBEdtBtnCD_INTERNAMENTO;
    opcoes.filtro = TFiltroPesquisaCliente::Altas;
    opcoes.mensagem = m_retorno.searchMessage();
    // The admission picked shows at once, as leaving its field would show it.
    if (TfrmPesquisaClientesNovo::search(session(), this, opcoes))
        admissionExit();
    // Focus returns to the admission field whether or not an admission was chosen.
    CheckSequence::focus(QXDBEdtBtnCD_INTERNAMENTO);
}

void TfrmRetornoAltaPacientes::openBedSearch()
{
    bool escolhido = false;
    {
        ButtonsBusy busy({});
        // The dialog writes the bed name, room name, bed and room codes straight into these
        // fields, in its constructor's order, and lists the beds free at the typed return moment.
        escolhido = TfrmPesquisaQuartoLeitoInternamento::search(session(), this, qxEdtDescLeito, qxEdtDescQuarto,
                                                                QXDBEdtBtnLEITO, QXDBEdtBtnCD_QUARTO, moment());
    }
    if (escolhido)
        roomChosen();
}

void TfrmRetornoAltaPacientes::roomChosen()
{
    // The sector of the movement is the sector of the room chosen.
    const int quarto = QXDBEdtBtnCD_QUARTO->text().trimmed().toInt();
    const RowSet dados = AdmissionScreenQueries(session().conecta().SQLCnPrincipal()).roomData(quarto);
    // An unknown room leaves the sector as it was.
    if (dados.isEmpty())
        return;
    QXLkpCD_SETOR->setCode(dados.value(0, QStringLiteral("CD_SETOR")));
    QXLkpCD_SETOR->FindRecord();
}

int TfrmRetornoAltaPacientes::isCodeActive(TQXLockup *lookup)
{
    // A null code means nothing was typed, and gives 0.
    if (lookup->code().isNull())
        return 0;
    // The code is looked up again before ActiveRecord is read, so a code that is no longer active
    // gives 0, as an empty one does.
    lookup->FindRecord(false);
    return lookup->ActiveRecord() ? lookup->intCode() : 0;
}

PedidoRetorno TfrmRetornoAltaPacientes::request()
{
    PedidoRetorno p;
    p.cdLog = m_cdLog;
    // Codes are read from the fields as typed, not from the loaded admission; an empty field gives
    // 0.
    p.internacao = QXDBEdtBtnCD_INTERNAMENTO->text().trimmed().toInt();
    // What is active is read again: another desk may have changed it.
    p.medico = isCodeActive(QXLkpCD_MEDICO);
    p.setor = isCodeActive(QXLkpCD_SETOR);
    p.quarto = QXDBEdtBtnCD_QUARTO->text().trimmed().toInt();
    p.leito = QXDBEdtBtnLEITO->text().trimmed().toInt();
    // Read once here: the operation takes the moment typed.
    p.momento = TypedMoment::read(QXMaskEdtDT_RETORNO->text(), QXMaskEdtHR_RETORNO->text());
    return p;
}

void TfrmRetornoAltaPacientes::btnConfirmarClick()
{
    // An admission typed but not yet loaded is loaded first, as leaving its
    // field would.
    const int codigo = QXDBEdtBtnCD_INTERNAMENTO->text().trimmed().toInt();
    // For example, with admission 123 loaded and 456 typed without leaving the field, 456 is
    // loaded here. If it is refused, m_internacao stays 0 and nothing is sent.
    if (codigo > 0 && codigo != m_internacao) {
        loadAdmission(codigo);
        // The load failed, and its refusal has already been shown.
        if (m_internacao != codigo)
            return;
    }
    const PedidoRetorno p = request();
    ResultadoRetorno resultado;
    // When confirmStep returns false the method stops before the success message, keeping the
    // screen and the log as they are.
    if (!confirmStep(
            {btnConfirmar}, [&] { return m_retorno.validate(p); },
            [&] {
                resultado = m_retorno.confirm(p);
                return true;
            }))
        return;
    m_cdLog = 0; // the return carries it now
    Dialogs::information(ReturnAfterDischarge::MensagemSucesso, {}, this);
    // The return is stored even when removing the account from SUS billing failed; the clerk is
    // warned with falhaRemocao.
    if (resultado.remocaoPendente)
        Dialogs::warning(QStringLiteral("O retorno foi gravado, mas a conta desta internação não pôde ser retirada do "
                                        "faturamento SUS agora:\r\n%1\r\nA retirada ficou pendente e será concluída "
                                        "na próxima sincronização (ao iniciar o sistema ou na exportação SUS).")
                             .arg(resultado.falhaRemocao),
                         QStringLiteral("Retorno de alta"), this);
    // Starts a new return, which reserves a new log.
    reset();
    CheckSequence::focus(QXDBEdtBtnCD_INTERNAMENTO);
}

void TfrmRetornoAltaPacientes::btnCancelarClick()
{
    bool cancelar = false;
    {
        // The cancel button stays busy only while the question is open.
        ButtonsBusy busy({btnCancelar});
        cancelar = askToConfirm(ReturnAfterDischarge::PerguntaCancelar);
    }
    // Declining keeps everything typed and the log.
    if (!cancelar)
        return;
    // The log is dropped before reset reserves a new one.
    discardLog();
    reset();
    CheckSequence::focus(QXDBEdtBtnCD_INTERNAMENTO);
}

} // namespace corvalis
