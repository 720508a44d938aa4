/*
 * Runs the patient discharge screen. The clerk picks an admission, its details are read and shown,
 * then the diagnoses, reason, death and transfer fields and a procedure are filled in, and
 * confirming validates and records the discharge through m_alta. Loading an admission sets m_sexo,
 * m_idade and m_sus. refreshSearches feeds these values into every CID and procedure lookup, and
 * the exit handlers use them to check codes through m_lookups. m_relendo is raised while codes are
 * re-read, so the found, notFound and cleared handlers neither clear fields nor show refusals
 * during a load.
 */
#include "TfrmAltaPacientes.h"

#include "CodeFieldKeys.h"
#include "MovementLookups.h"
#include "ScreenFields.h"
#include "TransferDestinationFields.h"

#include "DischargeScreenQueries.h"
#include "db/TFrmConecta.h"
#include "services/BaseServices.h"
#include "services/DateTimeText.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/ModalWindow.h"
#include "ui/ScreenNotAvailableWindow.h"
#include "ui/ScreenRegistry.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXMaskEdit.h"
#include "ui/search/TfrmPesquisaClientesNovo.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvalis {

namespace {

// The reason of discharge, with this screen's messages.
LookupDefinition dischargeTypeLookup()
{
    // Starts from the shared discharge-type definition and replaces only its not-found and
    // inactive texts.
    LookupDefinition l = MovementLookups::dischargeType();
    l.notFoundMessage = QStringLiteral("Motivo da alta, não econtrado, verifique!");
    l.inactiveMessage = QStringLiteral("Este registro não está ativo, verifique!");
    return l;
}

// The physician, told as information, listed with CPF and CRM.
MovementLookups::FieldTexts dischargePhysicianTexts()
{
    MovementLookups::FieldTexts t;
    t.notFoundMessage = QStringLiteral("Médico não localizado, verifique!");
    t.inactiveMessage = QStringLiteral("Este médico encontra-se desativado, verfiique!");
    // A missing physician and an inactive one are both reported with the Information kind.
    t.notFoundKind = t.inactiveKind = MovementLookups::Kind::Information;
    t.searchColumns = {{QStringLiteral("COD"), QStringLiteral("Código"), 100},
                       {QStringLiteral("MEDICO"), QStringLiteral("Médico"), 350},
                       {QStringLiteral("CPF"), QStringLiteral("CPF"), 120},
                       {QStringLiteral("CRM"), QStringLiteral("CRM"), 100}};
    return t;
}

using ScreenFields::column;
using ScreenFields::lineEdit;
using ScreenFields::lookup;
using ScreenFields::text;
using ScreenFields::textField;

using Kind = LookupDefinition::MessageKind;

TfrmAltaPacientes::RegistroDeParto &birthRecord()
{
    // The hook is a function-local static, so every instance of the screen shares it.
    // openBirthRecord calls it when it is set and falls back to the registered births screen when
    // it is empty.
    static TfrmAltaPacientes::RegistroDeParto abrir;
    return abrir;
}

// The births screen the program registers, shown modally and freed; without
// one the clerk is told where the birth is recorded.
void openBirthsScreen(Session &session, QWidget *owner, int internacao)
{
    ScreenRegistry &registry = ScreenRegistry::instance();
    const QString classe = QStringLiteral("TfrmPartos");
    // When no class is registered under that name, the clerk is told the admission has no birth
    // recorded, and nothing opens.
    if (!registry.contains(classe)) {
        Dialogs::information(QStringLiteral("O procedimento informado é de parto e esta internação não possui parto "
                                            "registrado.\r\n")
                                 + ScreenNotAvailableWindow::message(QStringLiteral("Partos")),
                             DischargePatient::Titulo, owner);
        return;
    }
    // The screen is created with the admission passed as CD_INTERNACAO. The unique_ptr frees it
    // once the modal run returns.
    std::unique_ptr<QWidget> tela(
        registry.create(classe, {session, nullptr, {{QStringLiteral("CD_INTERNACAO"), internacao}}}));
    // When the registry returns no screen, nothing is shown and nothing is reported.
    if (!tela)
        return;
    ModalWindow::centre(tela.get(), owner);
    ModalWindow::exec(tela.get());
}

} // namespace

void TfrmAltaPacientes::setBirthRecord(RegistroDeParto abrir)
{
    // Replaces the hook for every screen. Passing an empty one brings back the registered births
    // screen.
    birthRecord() = std::move(abrir);
}

TfrmAltaPacientes::TfrmAltaPacientes(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
    , m_alta(session.conecta(), session.GetUserConnected())
    , m_lookups(session.conecta().SQLCnPrincipal())
{
    setObjectName(QStringLiteral("frmAltaPacientes"));
    setWindowTitle(QStringLiteral("Alta de clientes"));
    buildScreen();
    using C = Recusa::Campo;
    // Ties each refusal field to its widget on this screen. mapFields then adds the transfer
    // group's own pairs.
    setFieldMap({{C::Internacao, QXDBEdtBtnCD_INTERNAMENTO},
                 {C::Medico, QXLkpCD_MEDICO},
                 {C::Cid1, QXLkpCD_CID1},
                 {C::Cid2, QXLkpCD_CID2},
                 {C::CidObitoAssociada, QXLkpCID10_OBITO},
                 {C::CidObitoMorte, QXLkpCID10_OBITO_MORTE},
                 {C::TipoAlta, QXLkpCD_TIPO_ALTA},
                 {C::DocObito, QXDBEditDocObito},
                 {C::Data, QXMaskEdtDT_ALTA},
                 {C::Hora, QXMaskEdtHR_ALTA},
                 {C::Procedimento, QXLkpCD_PROCEDIMENTO}});
    mapFields(grpTransferencia->fieldMap());

    // Nobody to discharge: said before anything else, and the screen closes.
    if (const auto recusa = m_alta.open()) {
        m_recusadaAoAbrir = true;
        Dialogs::warning(recusa->mensagem, recusa->titulo);
        // The close is queued with a zero timer, so it runs after construction ends and
        // parentWidget() is then the MDI frame, if any. The early return skips reading the flags
        // and skips clearScreen.
        QTimer::singleShot(0, this, [this] {
            // Inside the main window the frame goes too, or an empty one stays.
            if (auto *janela = qobject_cast<QMdiSubWindow *>(parentWidget()))
                janela->close();
            else
                close();
        });
        return;
    }
    // Read once per screen: whether CID 1 and the procedure can be filled stays fixed for as long
    // as it is open.
    m_cid1Habilitado = m_alta.cid1Enabled();
    m_procedimentoHabilitado = m_alta.procedureEnabled();
    QXLkpCD_CID1->setEnabled(m_cid1Habilitado);
    QXLkpCD_PROCEDIMENTO->setEnabled(m_procedimentoHabilitado);
    // The competence is read before clearScreen because refreshSearches puts it into the
    // procedure's definition.
    m_competencia = m_lookups.competence();
    m_sus = false;
    clearScreen();
}

void TfrmAltaPacientes::buildScreen()
{
    Connection &c = session().conecta().SQLCnPrincipal();
    auto *layout = new QVBoxLayout(this);

    // The admission and where the patient is.
    auto *internacao = new QGroupBox(QStringLiteral("Internação"), this);
    auto *gi = new QGridLayout(internacao);
    // Nine characters and an int validator from 0 to 999999999 keep toInt() within int range. Text
    // that is not a number reads as 0, which admissionExit ignores.
    QXDBEdtBtnCD_INTERNAMENTO = textField(internacao, "QXDBEdtBtnCD_INTERNAMENTO", 9);
    QXDBEdtBtnCD_INTERNAMENTO->setValidator(new QIntValidator(0, 999999999, QXDBEdtBtnCD_INTERNAMENTO));
    QXDBEdtBtnCD_INTERNAMENTO->setMaximumWidth(110);
    btnPesquisaInternacao = new QToolButton(internacao);
    btnPesquisaInternacao->setObjectName(QStringLiteral("btnPesquisaInternacao"));
    btnPesquisaInternacao->setText(QStringLiteral("..."));
    btnPesquisaInternacao->setToolTip(QStringLiteral("Pesquisar clientes internados (F6)"));
    // The button takes no focus, so Tab goes from the code straight to the physician. The same
    // search is also reached from the code field through CodeFieldKeys.
    btnPesquisaInternacao->setFocusPolicy(Qt::NoFocus);
    edtCliente = lineEdit(internacao, "edtCliente");
    edtNascimento = lineEdit(internacao, "edtNascimento");
    edtSexo = lineEdit(internacao, "edtSexo");
    edtConvenio = lineEdit(internacao, "edtConvenio");
    edtEspecialidade = lineEdit(internacao, "edtEspecialidade");
    edtDtInternacao = lineEdit(internacao, "edtDtInternacao");
    edtSetor = lineEdit(internacao, "edtSetor");
    edtQuarto = lineEdit(internacao, "edtQuarto");
    edtDescQuarto = lineEdit(internacao, "edtDescQuarto");
    edtLeito = lineEdit(internacao, "edtLeito");
    edtDescLeito = lineEdit(internacao, "edtDescLeito");
    edtTipoQuarto = lineEdit(internacao, "edtTipoQuarto");
    QXLkpCD_MEDICO = lookup(c, MovementLookups::physician(dischargePhysicianTexts()), internacao, "QXLkpCD_MEDICO");
    int row = 0;
    auto *codigo = new QHBoxLayout;
    codigo->addWidget(QXDBEdtBtnCD_INTERNAMENTO);
    codigo->addWidget(btnPesquisaInternacao);
    codigo->addStretch();
    gi->addWidget(new QLabel(QStringLiteral("Internação:"), internacao), row, 0);
    gi->addLayout(codigo, row, 1);
    gi->addWidget(new QLabel(QStringLiteral("Data de internação:"), internacao), row, 2);
    gi->addWidget(edtDtInternacao, row++, 3);
    gi->addWidget(new QLabel(QStringLiteral("Cliente:"), internacao), row, 0);
    gi->addWidget(edtCliente, row++, 1, 1, 3);
    gi->addWidget(new QLabel(QStringLiteral("Data de nascimento:"), internacao), row, 0);
    gi->addWidget(edtNascimento, row, 1);
    gi->addWidget(new QLabel(QStringLiteral("Sexo:"), internacao), row, 2);
    gi->addWidget(edtSexo, row++, 3);
    gi->addWidget(new QLabel(QStringLiteral("Convênio:"), internacao), row, 0);
    gi->addWidget(edtConvenio, row, 1);
    gi->addWidget(new QLabel(QStringLiteral("Especialidade:"), internacao), row, 2);
    gi->addWidget(edtEspecialidade, row++, 3);
    gi->addWidget(new QLabel(QStringLiteral("Médico:"), internacao), row, 0);
    gi->addWidget(QXLkpCD_MEDICO, row++, 1, 1, 3);
    gi->addWidget(new QLabel(QStringLiteral("Setor:"), internacao), row, 0);
    gi->addWidget(edtSetor, row, 1);
    gi->addWidget(new QLabel(QStringLiteral("Tipo do Quarto:"), internacao), row, 2);
    gi->addWidget(edtTipoQuarto, row++, 3);
    gi->addWidget(new QLabel(QStringLiteral("Quarto:"), internacao), row, 0);
    gi->addWidget(edtQuarto, row, 1);
    gi->addWidget(new QLabel(QStringLiteral("Descrição do Quarto:"), internacao), row, 2);
    gi->addWidget(edtDescQuarto, row++, 3);
    gi->addWidget(new QLabel(QStringLiteral("Leito:"), internacao), row, 0);
    gi->addWidget(edtLeito, row, 1);
    gi->addWidget(new QLabel(QStringLiteral("Descrição do Leito:"), internacao), row, 2);
    gi->addWidget(edtDescLeito, row++, 3);
    gi->setColumnStretch(1, 1);
    gi->setColumnStretch(3, 1);
    layout->addWidget(internacao);

    // The discharge.
    auto *alta = new QGroupBox(QStringLiteral("Alta"), this);
    auto *ga = new QGridLayout(alta);
    // The CID lookups start with blank filters. refreshSearches replaces these definitions once a
    // sex and a CID 1 are known.
    QXLkpCD_CID1 = lookup(c, MovementLookups::cid(QString(), QString(), QString()), alta, "QXLkpCD_CID1");
    QXLkpCD_CID2 = lookup(c, MovementLookups::cid(QString(), QString(), QString()), alta, "QXLkpCD_CID2");
    QXLkpCD_TIPO_ALTA = lookup(c, dischargeTypeLookup(), alta, "QXLkpCD_TIPO_ALTA");
    QXDBEditDocObito = textField(alta, "QXDBEditDocObito", 20);
    QXMaskEdtDT_ALTA = new TQXMaskEdit(TQXMaskEdit::MascaraData, alta);
    QXMaskEdtDT_ALTA->setObjectName(QStringLiteral("QXMaskEdtDT_ALTA"));
    QXMaskEdtHR_ALTA = new TQXMaskEdit(TQXMaskEdit::MascaraHora, alta);
    QXMaskEdtHR_ALTA->setObjectName(QStringLiteral("QXMaskEdtHR_ALTA"));
    QXLkpCID10_OBITO = lookup(c, MovementLookups::cid(QString(), QString(), QString()), alta, "QXLkpCID10_OBITO");
    QXLkpCID10_OBITO_MORTE
        = lookup(c, MovementLookups::cid(QString(), QString(), QString()), alta, "QXLkpCID10_OBITO_MORTE");
    // These lookups stay silent because cidExit checks their codes through m_lookups and shows any
    // refusal itself. procedureExit does the same for the procedure lookup.
    for (TQXLockup *l : {QXLkpCD_CID1, QXLkpCD_CID2, QXLkpCID10_OBITO, QXLkpCID10_OBITO_MORTE})
        l->setMessagesEnabled(false);
    row = 0;
    ga->addWidget(new QLabel(QStringLiteral("CID primário:"), alta), row, 0);
    ga->addWidget(QXLkpCD_CID1, row++, 1, 1, 3);
    ga->addWidget(new QLabel(QStringLiteral("CID secundário:"), alta), row, 0);
    ga->addWidget(QXLkpCD_CID2, row++, 1, 1, 3);
    ga->addWidget(new QLabel(QStringLiteral("Motivo da alta:"), alta), row, 0);
    ga->addWidget(QXLkpCD_TIPO_ALTA, row++, 1, 1, 3);
    ga->addWidget(new QLabel(QStringLiteral("Doc. óbito:"), alta), row, 0);
    ga->addWidget(QXDBEditDocObito, row, 1);
    auto *momento = new QHBoxLayout;
    momento->addWidget(QXMaskEdtDT_ALTA);
    momento->addWidget(QXMaskEdtHR_ALTA);
    momento->addStretch();
    ga->addWidget(new QLabel(QStringLiteral("Data/Hora da alta:"), alta), row, 2);
    ga->addLayout(momento, row++, 3);
    ga->addWidget(new QLabel(QStringLiteral("CID óbito - Causa Associada:"), alta), row, 0);
    ga->addWidget(QXLkpCID10_OBITO, row++, 1, 1, 3);
    ga->addWidget(new QLabel(QStringLiteral("CID óbito - Causa da Morte:"), alta), row, 0);
    ga->addWidget(QXLkpCID10_OBITO_MORTE, row++, 1, 1, 3);
    ga->setColumnStretch(1, 1);
    ga->setColumnStretch(3, 1);
    layout->addWidget(alta);

    // Where a patient transferred to another institution went.
    grpTransferencia = new TransferDestinationFields(c, this);
    layout->addWidget(grpTransferencia);

    // The main procedure: SUS billing or infection control.
    grpProcedimento = new QGroupBox(QStringLiteral(" Procedimento CIH: "), this);
    grpProcedimento->setObjectName(QStringLiteral("grpProcedimento"));
    auto *gp = new QGridLayout(grpProcedimento);
    QXLkpCD_PROCEDIMENTO = lookup(c, MovementLookups::procedure(QString(), QString(), QString()), grpProcedimento,
                                  "QXLkpCD_PROCEDIMENTO");
    QXLkpCD_PROCEDIMENTO->setMessagesEnabled(false);
    gp->addWidget(new QLabel(QStringLiteral("Procedimento:"), grpProcedimento), 0, 0);
    gp->addWidget(QXLkpCD_PROCEDIMENTO, 0, 1);
    gp->setColumnStretch(1, 1);
    layout->addWidget(grpProcedimento);

    layout->addLayout(ScreenFields::buttons(this, btnConfirmar, btnCancelar));
    layout->addStretch();

    // Lookups join the tab chain through their code edits. The transfer group's widgets are placed
    // between the death causes and the procedure.
    QWidget *order[] = {QXDBEdtBtnCD_INTERNAMENTO,
                        QXLkpCD_MEDICO->codeEdit(),
                        QXLkpCD_CID1->codeEdit(),
                        QXLkpCD_CID2->codeEdit(),
                        QXLkpCD_TIPO_ALTA->codeEdit(),
                        QXDBEditDocObito,
                        QXMaskEdtDT_ALTA,
                        QXMaskEdtHR_ALTA,
                        QXLkpCID10_OBITO->codeEdit(),
                        QXLkpCID10_OBITO_MORTE->codeEdit(),
                        grpTransferencia->state()->codeEdit(),
                        grpTransferencia->city()->codeEdit(),
                        grpTransferencia->institution(),
                        grpTransferencia->reason(),
                        QXLkpCD_PROCEDIMENTO->codeEdit(),
                        btnConfirmar,
                        btnCancelar};
    // Chains each widget to the next: 17 widgets give 16 setTabOrder calls, ending at the cancel
    // button.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    ErrorBoundary::connect(btnPesquisaInternacao, &QToolButton::clicked, this, [this] { openAdmissionSearch(); });
    ErrorBoundary::connect(QXLkpCD_TIPO_ALTA, &TQXLockup::found, this, [this] { dischargeTypeFound(); });
    // Clearing the reason re-applies its rules and empties death fields that the rules disable,
    // except while a load is re-reading codes.
    ErrorBoundary::connect(QXLkpCD_TIPO_ALTA, &TQXLockup::cleared, this, [this] {
        if (!m_relendo)
            applyTypeRules(true);
    });
    // Each CID is rechecked on every outcome: found, not found or cleared. cidExit does its own
    // lookup and also updates CID 2 and the searches that depend on it.
    for (TQXLockup *cid : {QXLkpCD_CID1, QXLkpCD_CID2, QXLkpCID10_OBITO, QXLkpCID10_OBITO_MORTE}) {
        ErrorBoundary::connect(cid, &TQXLockup::found, this, [this, cid] { cidExit(cid); });
        ErrorBoundary::connect(cid, &TQXLockup::notFound, this, [this, cid] { cidExit(cid); });
        ErrorBoundary::connect(cid, &TQXLockup::cleared, this, [this, cid] { cidExit(cid); });
    }
    // The procedure has no cleared handler; procedureExit returns early on an empty code anyway.
    ErrorBoundary::connect(QXLkpCD_PROCEDIMENTO, &TQXLockup::found, this, [this] { procedureExit(); });
    ErrorBoundary::connect(QXLkpCD_PROCEDIMENTO, &TQXLockup::notFound, this, [this] { procedureExit(); });
    ErrorBoundary::connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    ErrorBoundary::connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    // Attaches the search action and the leave action (admissionExit) to the admission code field.
    new CodeFieldKeys(
        QXDBEdtBtnCD_INTERNAMENTO, [this] { openAdmissionSearch(); }, [this] { admissionExit(); });
}

void TfrmAltaPacientes::clearScreen()
{
    QXDBEdtBtnCD_INTERNAMENTO->clear();
    clearDetails();
    for (TQXLockup *l : {QXLkpCD_MEDICO, QXLkpCD_CID1, QXLkpCD_CID2, QXLkpCD_TIPO_ALTA, QXLkpCID10_OBITO,
                         QXLkpCID10_OBITO_MORTE, QXLkpCD_PROCEDIMENTO})
        l->clear();
    QXDBEditDocObito->clear();
    grpTransferencia->clear();
    // The discharge moment defaults to the current date and time each time the screen is cleared.
    const QDateTime agora = QDateTime::currentDateTime();
    QXMaskEdtDT_ALTA->setDate(agora.date());
    QXMaskEdtHR_ALTA->setTime(agora.time());
    // CID 2 stays disabled until a CID 1 that allows it is loaded or typed.
    QXLkpCD_CID2->setEnabled(false);
    // Re-applies the rules of the now empty reason, clearing whatever death fields they disable.
    applyTypeRules(true);
    // m_alta decides whether the physician can be changed. When it cannot, the field is also taken
    // out of the tab chain.
    const bool medico = m_alta.physicianEditable();
    QXLkpCD_MEDICO->setReadOnly(!medico);
    QXLkpCD_MEDICO->codeEdit()->setFocusPolicy(medico ? Qt::StrongFocus : Qt::NoFocus);
    m_parto = false;
    refreshSearches();
}

void TfrmAltaPacientes::clearDetails()
{
    // A zero m_internacao means nothing is loaded. The next time the admission field is left, any
    // positive code is therefore loaded again. The discharge fields the clerk typed are not
    // touched here.
    m_internacao = 0;
    m_sus = false;
    m_sexo.clear();
    m_idade = 0;
    for (QLineEdit *edit : {edtCliente, edtNascimento, edtSexo, edtConvenio, edtEspecialidade, edtDtInternacao,
                            edtSetor, edtQuarto, edtDescQuarto, edtLeito, edtDescLeito, edtTipoQuarto})
        edit->clear();
    grpProcedimento->setTitle(QStringLiteral(" Procedimento CIH: "));
    refreshSearches();
}

void TfrmAltaPacientes::refreshSearches()
{
    // With no admission loaded, m_sexo is empty and whatever DischargeLookups derives from it is
    // passed on.
    const QString oposto = DischargeLookups::oppositeSex(DischargeLookups::sexLetter(m_sexo));
    const QString cid1 = text(QXLkpCD_CID1);
    const QString cid2 = text(QXLkpCD_CID2);
    // Each CID search excludes codes of the opposite sex and the code earlier in the chain: CID 2
    // excludes CID 1, and both death causes exclude CID 2. The procedure search takes CID 1 and
    // the competence.
    QXLkpCD_CID1->setDefinition(MovementLookups::cid(oposto, QString(), QString()));
    QXLkpCD_CID2->setDefinition(MovementLookups::cid(oposto, cid1, QString()));
    QXLkpCID10_OBITO->setDefinition(MovementLookups::cid(oposto, cid2, QString()));
    QXLkpCID10_OBITO_MORTE->setDefinition(MovementLookups::cid(oposto, cid2, QString()));
    QXLkpCD_PROCEDIMENTO->setDefinition(MovementLookups::procedure(oposto, cid1, m_competencia));
}

void TfrmAltaPacientes::admissionExit()
{
    const int codigo = QXDBEdtBtnCD_INTERNAMENTO->text().trimmed().toInt();
    // Ignores a code of zero or less and the admission already loaded, so leaving the field twice
    // loads it only once.
    if (codigo <= 0 || codigo == m_internacao)
        return;
    loadAdmission(codigo);
}

void TfrmAltaPacientes::loadAdmission(int codigo)
{
    // A refusal from m_alta leaves no admission loaded: the details are cleared before the refusal
    // is shown.
    if (const auto recusa = m_alta.load(codigo)) {
        clearDetails();
        showRefusal(*recusa);
        return;
    }
    Connection &c = session().conecta().SQLCnPrincipal();
    DischargeScreenQueries consultas(c);
    const RowSet d = consultas.details(codigo);
    // With no detail row, the details are cleared and no message is shown.
    if (d.isEmpty()) {
        clearDetails();
        return;
    }
    // Every value is read from the first row of the details.
    const auto value = [&d](const char *coluna) { return d.value(0, QString::fromLatin1(coluna)); };
    edtCliente->setText(value("NM_PACIENTE").toString());
    edtNascimento->setText(DateTimeText::formatDate(value("DT_NASCIMENTO").toDate()));
    edtSexo->setText(value("SEXO").toString());
    edtConvenio->setText(value("NM_CONVENIO").toString());
    edtEspecialidade->setText(value("NM_ESPECIALIDADE").toString());
    edtDtInternacao->setText(DateTimeText::formatDateTime(value("DT_INTERNACAO").toDateTime()));
    edtSetor->setText(value("NM_SETOR").toString());
    edtQuarto->setText(value("CD_QUARTO").toString());
    edtDescQuarto->setText(value("NM_QUARTO").toString());
    edtLeito->setText(value("LEITO").toString());
    edtDescLeito->setText(value("NM_LEITO").toString());
    edtTipoQuarto->setText(value("NM_TIPO_APOSENTO").toString());
    // Long texts are shown from their start, not scrolled to their end.
    for (QLineEdit *edit : {edtCliente, edtConvenio, edtEspecialidade, edtSetor, edtDescQuarto, edtDescLeito})
        edit->setCursorPosition(0);

    m_internacao = codigo;
    m_sexo = value("SEXO").toString();
    // The age is counted up to the admission date, not up to today. procedureExit passes it into
    // the procedure check.
    m_idade = DischargeScreenQueries::GetIdade(value("DT_NASCIMENTO").toDate(), value("DT_INTERNACAO").toDate());
    // Any insurer that is not private counts as SUS. This chooses the procedure group's title and
    // the procedure read for the admission.
    m_sus = !services().cadastros.GetConvenioInfo(value("CD_CONVENIO").toInt()).convenioParticular;

    const bool medico = m_alta.physicianEditable();
    QXLkpCD_MEDICO->setCode(value("CD_MEDICO"));
    QXLkpCD_MEDICO->setReadOnly(!medico);
    QXLkpCD_MEDICO->codeEdit()->setFocusPolicy(medico ? Qt::StrongFocus : Qt::NoFocus);

    // What the admission already holds: its diagnoses and its procedure.
    const DischargeScreenQueries::Cids cids = consultas.cids(codigo);
    QXLkpCD_CID1->setCode(cids.cid1);
    QXLkpCD_CID2->setCode(cids.cid2);
    QXLkpCID10_OBITO->setCode(cids.obitoAssociada);
    QXLkpCID10_OBITO_MORTE->setCode(cids.obitoMorte);
    // CID 2 is enabled only when the stored CID 1 allows it, the same rule cidExit applies to a
    // typed CID 1.
    QXLkpCD_CID2->setEnabled(DischargePatient::cid2Enabled(m_cid1Habilitado, cids.cid1));
    // Passing false keeps the stored death fields even if the current reason disables them.
    applyTypeRules(false);
    grpProcedimento->setTitle(m_sus ? QStringLiteral("Procedimento SUS") : QStringLiteral("Procedimento CIH"));
    QXLkpCD_PROCEDIMENTO->setCode(consultas.procedure(codigo, m_sus));
    refreshSearches();

    // Until this function returns, m_relendo is true and the transfer group's quietly() guard is
    // held. The lookups re-read by ProcuraRegistrosLockups therefore trigger no clearing, focus
    // moves or refusals. Both are restored on return.
    QScopedValueRollback<bool> quieto(m_relendo, true);
    const auto quietly = grpTransferencia->quietly();
    ProcuraRegistrosLockups();
}

void TfrmAltaPacientes::applyTypeRules(bool limparDesabilitados)
{
    const int tipo = QXLkpCD_TIPO_ALTA->intCode();
    // Death fields follow the reason only when CID 1 is enabled. Otherwise they stay disabled
    // whatever the reason, and their contents are kept.
    if (m_cid1Habilitado) {
        const bool obito = DischargePatient::deathEnabled(true, tipo);
        QXDBEditDocObito->setEnabled(obito);
        QXLkpCID10_OBITO->setEnabled(obito);
        QXLkpCID10_OBITO_MORTE->setEnabled(obito);
        // Only a death keeps what its fields hold.
        if (!obito && limparDesabilitados) {
            QXDBEditDocObito->clear();
            QXLkpCID10_OBITO->clear();
            QXLkpCID10_OBITO_MORTE->clear();
        }
    } else {
        QXDBEditDocObito->setEnabled(false);
        QXLkpCID10_OBITO->setEnabled(false);
        QXLkpCID10_OBITO_MORTE->setEnabled(false);
    }
    // Whether the transfer fields are enabled depends only on the reason, whatever the CID 1
    // setting.
    const bool transferencia = DischargePatient::transferEnabled(tipo);
    grpTransferencia->setFieldsEnabled(transferencia);
}

void TfrmAltaPacientes::dischargeTypeFound()
{
    if (m_relendo)
        return;
    applyTypeRules(true);
    // After a reason is found, focus goes to the death document when it is enabled, otherwise to
    // the discharge date. The move is queued with a zero timer, so it runs after the lookup has
    // finished with its own event.
    QWidget *proximo = QXDBEditDocObito->isEnabled() ? static_cast<QWidget *>(QXDBEditDocObito) : QXMaskEdtDT_ALTA;
    QTimer::singleShot(0, proximo, [proximo] { CheckSequence::focus(proximo); });
}

void TfrmAltaPacientes::cidExit(TQXLockup *campo)
{
    if (m_relendo)
        return;
    const QString codigo = text(campo);
    // Decides which field a refusal names and which code this one may not repeat. CID 2 is checked
    // against CID 1, both death causes against CID 2, and CID 1 against nothing.
    Recusa::Campo qual = Recusa::Campo::Cid1;
    QString excluido;
    if (campo == QXLkpCD_CID2) {
        qual = Recusa::Campo::Cid2;
        excluido = text(QXLkpCD_CID1);
    } else if (campo == QXLkpCID10_OBITO) {
        qual = Recusa::Campo::CidObitoAssociada;
        excluido = text(QXLkpCD_CID2);
    } else if (campo == QXLkpCID10_OBITO_MORTE) {
        qual = Recusa::Campo::CidObitoMorte;
        excluido = text(QXLkpCD_CID2);
    }
    std::optional<Recusa> recusa;
    // An empty code is not looked up and gives no refusal, but the CID 1 rules below still run for
    // it.
    if (!codigo.isEmpty()) {
        const DischargeLookups::Resposta resposta = m_lookups.cid(qual, codigo, m_sexo, excluido);
        campo->nameEdit()->setText(resposta.nome);
        campo->nameEdit()->setCursorPosition(0);
        recusa = resposta.recusa;
    }
    if (campo == QXLkpCD_CID1) {
        // A code of injuries or poisonings (S, T) asks for the external cause.
        const bool segundo = !recusa && DischargePatient::cid2Enabled(m_cid1Habilitado, codigo);
        // A CID 1 that is empty, refused or not an injury code disables CID 2 and clears it.
        QXLkpCD_CID2->setEnabled(segundo);
        if (!segundo)
            QXLkpCD_CID2->clear();
        refreshSearches();
        // Focus moves to CID 2 only when it has just been enabled by a CID 1 that was accepted.
        if (segundo && !recusa)
            QTimer::singleShot(0, QXLkpCD_CID2, [this] { CheckSequence::focus(QXLkpCD_CID2); });
    } else if (campo == QXLkpCD_CID2) {
        refreshSearches();
    }
    // The refusal is shown last, after the fields that depend on this code have been updated.
    if (recusa)
        showRefusal(*recusa);
}

void TfrmAltaPacientes::procedureExit()
{
    if (m_relendo)
        return;
    const QString codigo = text(QXLkpCD_PROCEDIMENTO);
    if (codigo.isEmpty())
        return;
    // The procedure is checked against CID 1, the competence, and the patient's age and sex. The
    // name is shown even when a refusal follows.
    const DischargeLookups::Resposta resposta
        = m_lookups.procedure(codigo, text(QXLkpCD_CID1), m_competencia, m_idade, m_sexo);
    QXLkpCD_PROCEDIMENTO->nameEdit()->setText(resposta.nome);
    QXLkpCD_PROCEDIMENTO->nameEdit()->setCursorPosition(0);
    if (resposta.recusa)
        showRefusal(*resposta.recusa);
}

void TfrmAltaPacientes::openAdmissionSearch()
{
    TfrmPesquisaClientesNovo::Opcoes opcoes;
    opcoes.alvoInternacao = QXDBEdtBtnCD_INTERNAMENTO;
    opcoes.filtro = TFiltroPesquisaCliente::Internados;
    // The admission picked shows at once, as leaving its field would show it.
    if (TfrmPesquisaClientesNovo::search(session(), this, opcoes))
        admissionExit();
    // Focus goes back to the code field whether or not an admission was picked.
    CheckSequence::focus(QXDBEdtBtnCD_INTERNAMENTO);
}

void TfrmAltaPacientes::openBirthRecord(int internacao)
{
    if (birthRecord())
        birthRecord()(this, internacao);
    else
        openBirthsScreen(session(), this, internacao);
}

int TfrmAltaPacientes::isCodeActive(TQXLockup *lookup)
{
    // An empty code gives 0 without a query. Otherwise the code is returned only if it still names
    // an active record, else 0. m_relendo is held so the signals FindRecord raises do not run the
    // screen's handlers.
    if (lookup->code().isNull())
        return 0;
    QScopedValueRollback<bool> quieto(m_relendo, true);
    lookup->FindRecord(false);
    return lookup->ActiveRecord() ? lookup->intCode() : 0;
}

PedidoAlta TfrmAltaPacientes::request()
{
    PedidoAlta p;
    p.internacao = QXDBEdtBtnCD_INTERNAMENTO->text().trimmed().toInt();
    // What is active is read again: another desk may have changed it.
    p.medico = QXLkpCD_MEDICO->isReadOnly() ? QXLkpCD_MEDICO->intCode() : isCodeActive(QXLkpCD_MEDICO);
    p.cid1 = text(QXLkpCD_CID1);
    p.cid2 = text(QXLkpCD_CID2);
    p.cidObitoAssociada = text(QXLkpCID10_OBITO);
    p.cidObitoMorte = text(QXLkpCID10_OBITO_MORTE);
    p.tipoAlta = isCodeActive(QXLkpCD_TIPO_ALTA);
    p.docObito = QXDBEditDocObito->text();
    // Read once here: the operation takes the moment typed.
    p.momento = TypedMoment::read(QXMaskEdtDT_ALTA->text(), QXMaskEdtHR_ALTA->text());
    // isCityActive is given the state just read, so the city is checked against that state.
    p.estado = grpTransferencia->isStateActive();
    p.cidade = grpTransferencia->isCityActive(p.estado);
    p.instituicao = grpTransferencia->institution()->text();
    p.motivo = grpTransferencia->reason()->text();
    p.procedimento = text(QXLkpCD_PROCEDIMENTO);
    return p;
}

void TfrmAltaPacientes::btnConfirmarClick()
{
    // An admission typed but not yet loaded is loaded first, as leaving its
    // field would.
    const int codigo = QXDBEdtBtnCD_INTERNAMENTO->text().trimmed().toInt();
    // If the load fails or finds no details, m_internacao does not match the code and confirmation
    // stops.
    if (codigo > 0 && codigo != m_internacao) {
        loadAdmission(codigo);
        if (m_internacao != codigo)
            return;
    }
    PedidoAlta p = request();

    // A birth procedure on an admission without births: the births screen
    // first, at every confirmation, whatever it records.
    m_parto = m_procedimentoHabilitado && DischargePatient::isDeliveryProcedure(p.procedimento);
    if (m_parto && p.internacao > 0 && m_alta.requiresBirthRecord(p)) {
        // The focused widget is held in a QPointer, so focus is not given back to a widget
        // destroyed meanwhile.
        QPointer<QWidget> foco = QApplication::focusWidget();
        openBirthRecord(p.internacao);
        if (foco)
            foco->setFocus(Qt::OtherFocusReason);
    }

    ResultadoAlta resultado;
    // The validation and the recording both run through confirmStep with the confirm button. A
    // false return leaves the screen as it is. The confirm lambda always returns true and keeps
    // the result for the messages below.
    if (!confirmStep(
            {btnConfirmar}, [&] { return m_alta.validate(p); },
            [&] {
                resultado = m_alta.confirm(p);
                return true;
            }))
        return;
    Dialogs::information(DischargePatient::MensagemSucesso, {}, this);
    // The discharge is saved even when the SUS export fails. The clerk is then warned with the
    // failure text.
    if (resultado.exportacaoPendente)
        Dialogs::warning(
            QStringLiteral("A alta foi gravada, mas a conta desta internação não pôde ser exportada para o "
                           "faturamento SUS agora:\r\n%1\r\nA exportação ficou pendente e será concluída "
                           "na próxima sincronização (ao iniciar o sistema ou na exportação SUS).")
                .arg(resultado.falhaExportacao),
            DischargePatient::Titulo, this);
    clearScreen();
    CheckSequence::focus(QXDBEdtBtnCD_INTERNAMENTO);
}

void TfrmAltaPacientes::btnCancelarClick()
{
    // The braces end ButtonsBusy as soon as the question is answered, before the screen is
    // cleared.
    bool cancelar = false;
    {
        ButtonsBusy busy({btnCancelar});
        cancelar = askToConfirm(DischargePatient::PerguntaCancelar);
    }
    if (!cancelar)
        return;
    clearScreen();
    CheckSequence::focus(QXDBEdtBtnCD_INTERNAMENTO);
}

} // namespace corvalis
