/*
 * Admits a patient. The clerk picks a patient, or is given one through SetPaciente, along with an
 * insurer, specialty, physician and a free bed; Confirma then hands everything to AdmitPatient.
 * The lookups' found signals and an event filter on four fields run the per-field checks (medical
 * record number, time, insurance card, room) as focus leaves each field; three of these are
 * deferred by a zero timer. insurerExit decides which insurer fields open, based on the insurer's
 * data and the system settings. request reads those editable states back so AdmitPatient knows
 * what the clerk could change. clearScreen returns every field except the patient to a fresh state
 * stamped with the current date and time.
 */
#include "TfrmInternaPaciente.h"

#include "AdmissionScreenQueries.h"
#include "AdmitPatient.h"
#include "InsuranceCardRules.h"
#include "MedicalRecordOperations.h"
#include "MovementLookups.h"
#include "TfrmPesquisaQuartoLeitoInternamento.h"
#include "data/DocumentNumbers.h"
#include "db/TFrmConecta.h"
#include "definitions/CadastroDefinicoes.h"
#include "services/BaseServices.h"
#include "services/DateTimeText.h"
#include "services/Session.h"
#include "services/SystemSettings.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXMaskEdit.h"
#include "ui/search/TfrmPesquisaClientesNovo.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvalis {

namespace {

// A read-only edit is also taken out of the tab chain. An editable one keeps the default focus
// policy.
QLineEdit *lineEdit(QWidget *parent, const char *name, bool readOnly = true)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(readOnly);
    if (readOnly)
        edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

// The digits of a text, trimmed. insurerExit uses it to tell whether the phone holds any number.
QString digitos(const QString &text)
{
    return DocumentNumbers::digits(text).trimmed();
}

} // namespace

TfrmInternaPaciente::TfrmInternaPaciente(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
{
    setObjectName(QStringLiteral("frmInternaPaciente"));
    setWindowTitle(QStringLiteral("Internamento"));
    buildScreen();
    // clearScreen runs before the settings below, so it leaves the insurer fields read-only and
    // stamps the current date and time.
    clearScreen();
    using C = Recusa::Campo;
    setFieldMap({{C::Cliente, QXLkpCD_PACIENTE->codeEdit()},
                 {C::Prontuario, QXEditProntuario},
                 {C::Convenio, QXLkpCD_CONVENIO->codeEdit()},
                 {C::Telefone, QXDBEdtNR_TELEFONE},
                 {C::Matricula, QXDBEditMatriculaConvenio},
                 {C::Especialidade, QXLkpCD_ESPECIALIDADE->codeEdit()},
                 {C::Medico, QXLkpCD_MEDICO->codeEdit()},
                 {C::Setor, QXLkpCD_SETOR->codeEdit()},
                 {C::Quarto, QXDBEdtBtnCD_QUARTO},
                 {C::Leito, QXDBEdtBtnLEITO},
                 {C::Data, QXMaskEdtDT_INTERNAMENTO},
                 {C::Hora, QXMaskEdtHR_INTERNAMENTO}});
    setRefusalTitle(AdmitPatient::Titulo);

    BaseServices &s = services();
    // With printing after admission turned on, the box can be used and starts unticked, so forms
    // are printed. With it turned off, the box is ticked and disabled, so request always asks for
    // no forms.
    const bool gerar = s.config.flag(SystemSettings::PrintFormsAfterAdmission);
    CheckBoxImpressos->setEnabled(gerar);
    CheckBoxImpressos->setChecked(!gerar);

    // When the medical record number may not be typed, the field is read-only, out of the tab
    // chain and frameless, with the window colour as its background. When it may be typed, its
    // background is a lighter shade of that colour.
    const bool editaProntuario = s.config.flag(SystemSettings::EditMedicalRecord);
    QXEditProntuario->setReadOnly(!editaProntuario);
    QXEditProntuario->setFocusPolicy(editaProntuario ? Qt::StrongFocus : Qt::NoFocus);
    QXEditProntuario->setFrame(editaProntuario);
    QPalette palette = QXEditProntuario->palette();
    palette.setColor(QPalette::Base,
                     editaProntuario ? palette.color(QPalette::Window).lighter(200) : palette.color(QPalette::Window));
    QXEditProntuario->setPalette(palette);

    // The admission-type lookup can be used only when forms go by admission type.
    const bool porTipo = s.config.flag(SystemSettings::FormsByAdmissionType);
    QXLkpCD_TIPO_INTERNAMENTO->setEnabled(porTipo);
    QXLkpCD_TIPO_INTERNAMENTO->setReadOnly(!porTipo);
}

void TfrmInternaPaciente::buildScreen()
{
    Connection &c = session().conecta().SQLCnPrincipal();
    auto *layout = new QVBoxLayout(this);

    // The patient.
    auto *paciente = new QGroupBox(QStringLiteral("Cliente"), this);
    auto *gp = new QGridLayout(paciente);
    QXEditProntuario = lineEdit(paciente, "QXEditProntuario", false);
    QXEditProntuario->setMaxLength(20);
    QXLkpCD_PACIENTE = new TQXLockup(c, MovementLookups::patient(), paciente);
    QXLkpCD_PACIENTE->setObjectName(QStringLiteral("QXLkpCD_PACIENTE"));
    // The lookup's own messages are turned off; the notFound handler below gives this screen's
    // warning instead.
    QXLkpCD_PACIENTE->setMessagesEnabled(false);
    QXLkpCD_PACIENTE->setSearchHandler([this] { openPatientSearch(); });
    QXMaskEdtDT_INTERNAMENTO = new TQXMaskEdit(TQXMaskEdit::MascaraData, paciente);
    QXMaskEdtDT_INTERNAMENTO->setObjectName(QStringLiteral("QXMaskEdtDT_INTERNAMENTO"));
    QXMaskEdtHR_INTERNAMENTO = new TQXMaskEdit(TQXMaskEdit::MascaraHora, paciente);
    QXMaskEdtHR_INTERNAMENTO->setObjectName(QStringLiteral("QXMaskEdtHR_INTERNAMENTO"));
    // Hidden and disabled, yet SetPaciente still fills it with the patient's SUS card.
    QXEdtCARTAO_SUS = lineEdit(paciente, "QXEdtCARTAO_SUS");
    QXEdtCARTAO_SUS->setVisible(false);
    QXEdtCARTAO_SUS->setEnabled(false);
    edtNascimento = lineEdit(paciente, "edtNascimento");
    edtSexo = lineEdit(paciente, "edtSexo");
    edtEndereco = lineEdit(paciente, "edtEndereco");
    edtBairro = lineEdit(paciente, "edtBairro");
    edtCidade = lineEdit(paciente, "edtCidade");
    int row = 0;
    gp->addWidget(new QLabel(QStringLiteral("Prontuário:"), paciente), row, 0);
    gp->addWidget(QXEditProntuario, row, 1);
    gp->addWidget(new QLabel(QStringLiteral("Data:"), paciente), row, 2);
    gp->addWidget(QXMaskEdtDT_INTERNAMENTO, row, 3);
    gp->addWidget(new QLabel(QStringLiteral("Hora:"), paciente), row, 4);
    gp->addWidget(QXMaskEdtHR_INTERNAMENTO, row++, 5);
    gp->addWidget(new QLabel(QStringLiteral("Cliente:"), paciente), row, 0);
    gp->addWidget(QXLkpCD_PACIENTE, row++, 1, 1, 5);
    gp->addWidget(new QLabel(QStringLiteral("Nascimento:"), paciente), row, 0);
    gp->addWidget(edtNascimento, row, 1);
    gp->addWidget(new QLabel(QStringLiteral("Sexo:"), paciente), row, 2);
    gp->addWidget(edtSexo, row++, 3, 1, 3);
    gp->addWidget(new QLabel(QStringLiteral("Endereço:"), paciente), row, 0);
    gp->addWidget(edtEndereco, row++, 1, 1, 5);
    gp->addWidget(new QLabel(QStringLiteral("Bairro:"), paciente), row, 0);
    gp->addWidget(edtBairro, row, 1);
    gp->addWidget(new QLabel(QStringLiteral("Cidade:"), paciente), row, 2);
    gp->addWidget(edtCidade, row++, 3, 1, 3);
    gp->setColumnStretch(1, 1);
    gp->setColumnStretch(3, 1);
    layout->addWidget(paciente);

    // The insurer.
    auto *convenio = new QGroupBox(QStringLiteral("Convênio"), this);
    auto *gc = new QGridLayout(convenio);
    QXLkpCD_CONVENIO = new TQXLockup(c, CadastroDefinicoes::insurerLookup(), convenio);
    QXLkpCD_CONVENIO->setObjectName(QStringLiteral("QXLkpCD_CONVENIO"));
    QXDBEdtNR_TELEFONE = new TQXMaskEdit(TQXMaskEdit::MascaraTelefone, convenio);
    QXDBEdtNR_TELEFONE->setObjectName(QStringLiteral("QXDBEdtNR_TELEFONE"));
    QXDBEditMatriculaConvenio = lineEdit(convenio, "QXDBEditMatriculaConvenio", false);
    QXDBEditMatriculaConvenio->setMaxLength(30);
    QXEditGuiaConvenio = lineEdit(convenio, "QXEditGuiaConvenio");
    QXMaskEditDataValidade = new TQXMaskEdit(TQXMaskEdit::MascaraData, convenio);
    QXMaskEditDataValidade->setObjectName(QStringLiteral("QXMaskEditDataValidade"));
    QXMaskEditDataValidade->setReadOnly(true);
    QXMaskEditDataValidade->setFocusPolicy(Qt::NoFocus);
    row = 0;
    gc->addWidget(new QLabel(QStringLiteral("Convênio:"), convenio), row, 0);
    gc->addWidget(QXLkpCD_CONVENIO, row++, 1, 1, 3);
    gc->addWidget(new QLabel(QStringLiteral("Telefone:"), convenio), row, 0);
    gc->addWidget(QXDBEdtNR_TELEFONE, row, 1);
    gc->addWidget(new QLabel(QStringLiteral("Matrícula:"), convenio), row, 2);
    gc->addWidget(QXDBEditMatriculaConvenio, row++, 3);
    gc->addWidget(new QLabel(QStringLiteral("Guia do convênio:"), convenio), row, 0);
    gc->addWidget(QXEditGuiaConvenio, row, 1);
    gc->addWidget(new QLabel(QStringLiteral("Validade:"), convenio), row, 2);
    gc->addWidget(QXMaskEditDataValidade, row++, 3);
    gc->setColumnStretch(1, 1);
    gc->setColumnStretch(3, 1);
    layout->addWidget(convenio);

    // Where and under whom.
    auto *internamento = new QGroupBox(QStringLiteral("Internamento"), this);
    auto *gi = new QGridLayout(internamento);
    QXLkpCD_ESPECIALIDADE = new TQXLockup(c, CadastroDefinicoes::specialtyLookup(), internamento);
    QXLkpCD_ESPECIALIDADE->setObjectName(QStringLiteral("QXLkpCD_ESPECIALIDADE"));
    QXLkpCD_MEDICO
        = new TQXLockup(c, MovementLookups::physician({}, MovementLookups::Physicians::Admitting), internamento);
    QXLkpCD_MEDICO->setObjectName(QStringLiteral("QXLkpCD_MEDICO"));
    QXLkpCD_SETOR = new TQXLockup(c, MovementLookups::admissionSector(), internamento);
    QXLkpCD_SETOR->setObjectName(QStringLiteral("QXLkpCD_SETOR"));
    // The sector is never typed; roomExit sets it from the chosen room.
    QXLkpCD_SETOR->setReadOnly(true);
    // Editable so that it receives keys, but filterFieldEvent handles Return, Enter and F6 and
    // clears room and bed on any other key except Tab.
    QXDBEdtBtnCD_QUARTO = lineEdit(internamento, "QXDBEdtBtnCD_QUARTO", false);
    QXDBEdtBtnCD_QUARTO->setMaximumWidth(90);
    btnPesquisaQuarto = new QToolButton(internamento);
    btnPesquisaQuarto->setObjectName(QStringLiteral("btnPesquisaQuarto"));
    btnPesquisaQuarto->setText(QStringLiteral("..."));
    btnPesquisaQuarto->setToolTip(QStringLiteral("Pesquisar leitos livres (F6)"));
    btnPesquisaQuarto->setFocusPolicy(Qt::NoFocus);
    // Disabled; only the bed search fills it.
    QXDBEdtBtnLEITO = lineEdit(internamento, "QXDBEdtBtnLEITO");
    QXDBEdtBtnLEITO->setEnabled(false);
    QXDBEdtBtnLEITO->setMaximumWidth(60);
    qxEdtDescQuarto = lineEdit(internamento, "qxEdtDescQuarto");
    qxEdtDescLeito = lineEdit(internamento, "qxEdtDescLeito");
    edtTipoQuarto = lineEdit(internamento, "edtTipoQuarto");
    QXLkpCD_TIPO_INTERNAMENTO = new TQXLockup(c, MovementLookups::admissionType(), internamento);
    QXLkpCD_TIPO_INTERNAMENTO->setObjectName(QStringLiteral("QXLkpCD_TIPO_INTERNAMENTO"));
    row = 0;
    gi->addWidget(new QLabel(QStringLiteral("Especialidade:"), internamento), row, 0);
    gi->addWidget(QXLkpCD_ESPECIALIDADE, row++, 1, 1, 5);
    gi->addWidget(new QLabel(QStringLiteral("Médico:"), internamento), row, 0);
    gi->addWidget(QXLkpCD_MEDICO, row++, 1, 1, 5);
    gi->addWidget(new QLabel(QStringLiteral("Setor:"), internamento), row, 0);
    gi->addWidget(QXLkpCD_SETOR, row++, 1, 1, 5);
    auto *quarto = new QHBoxLayout;
    quarto->addWidget(QXDBEdtBtnCD_QUARTO);
    quarto->addWidget(btnPesquisaQuarto);
    gi->addWidget(new QLabel(QStringLiteral("Quarto:"), internamento), row, 0);
    gi->addLayout(quarto, row, 1);
    gi->addWidget(new QLabel(QStringLiteral("Leito:"), internamento), row, 2);
    gi->addWidget(QXDBEdtBtnLEITO, row, 3);
    gi->addWidget(new QLabel(QStringLiteral("Tipo do Quarto:"), internamento), row, 4);
    gi->addWidget(edtTipoQuarto, row++, 5);
    gi->addWidget(new QLabel(QStringLiteral("Descrição do Quarto:"), internamento), row, 0);
    gi->addWidget(qxEdtDescQuarto, row, 1, 1, 2);
    gi->addWidget(new QLabel(QStringLiteral("Descrição do Leito:"), internamento), row, 3);
    gi->addWidget(qxEdtDescLeito, row++, 4, 1, 2);
    gi->addWidget(new QLabel(QStringLiteral("Tipo:"), internamento), row, 0);
    gi->addWidget(QXLkpCD_TIPO_INTERNAMENTO, row++, 1, 1, 5);
    gi->setColumnStretch(5, 1);
    layout->addWidget(internamento);

    auto *rodape = new QHBoxLayout;
    CheckBoxImpressos = new QCheckBox(QStringLiteral("Não gerar impressos"), this);
    CheckBoxImpressos->setObjectName(QStringLiteral("CheckBoxImpressos"));
    btnConfirmar = new QPushButton(QStringLiteral("&Confirma"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnCancelar = new QPushButton(QStringLiteral("C&ancela"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    rodape->addWidget(CheckBoxImpressos);
    rodape->addStretch();
    rodape->addWidget(btnConfirmar);
    rodape->addWidget(btnCancelar);
    layout->addLayout(rodape);

    // Tab order: the fields as the clerk fills them.
    QWidget *order[] = {QXEditProntuario,
                        QXLkpCD_PACIENTE->codeEdit(),
                        QXMaskEdtDT_INTERNAMENTO,
                        QXMaskEdtHR_INTERNAMENTO,
                        QXLkpCD_CONVENIO->codeEdit(),
                        QXDBEdtNR_TELEFONE,
                        QXDBEditMatriculaConvenio,
                        QXLkpCD_ESPECIALIDADE->codeEdit(),
                        QXLkpCD_MEDICO->codeEdit(),
                        QXDBEdtBtnCD_QUARTO,
                        QXLkpCD_TIPO_INTERNAMENTO->codeEdit(),
                        CheckBoxImpressos,
                        btnConfirmar,
                        btnCancelar};
    // Chains each widget to the next one: 14 widgets give 13 pairs, in the order listed.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // The number is reformatted on every keystroke and the cursor moved to the end. Typing in the
    // middle of the number therefore jumps the cursor to the end.
    ErrorBoundary::connect(QXEditProntuario, &QLineEdit::textEdited, this, [this](const QString &text) {
        QXEditProntuario->setText(MedicalRecordNumbers::FormataNR_PRONTUARIO(text));
        QXEditProntuario->setCursorPosition(int(QXEditProntuario->text().size()));
    });
    ErrorBoundary::connect(QXLkpCD_PACIENTE, &TQXLockup::found, this, [this](const QVariant &code) {
        // Looked up again (as the checks do), the same patient keeps what was typed.
        if (code.toInt() == m_paciente)
            return;
        // m_paciente must be set before loadPatient, which reads it.
        m_paciente = code.toInt();
        loadPatient();
    });
    ErrorBoundary::connect(QXLkpCD_PACIENTE, &TQXLockup::notFound, this, [this] {
        Dialogs::warning(QStringLiteral("Paciente não cadastrado, verifique"), {}, this);
        // An unknown patient clears the shown data and m_paciente. The later medical-record and
        // card checks then run with patient 0.
        m_paciente = 0;
        for (QLineEdit *edit : {edtNascimento, edtSexo, edtEndereco, edtBairro, edtCidade})
            edit->clear();
        CheckSequence::focus(QXLkpCD_PACIENTE->codeEdit());
    });
    ErrorBoundary::connect(QXLkpCD_CONVENIO, &TQXLockup::found, this, [this] { insurerFound(); });
    ErrorBoundary::connect(btnPesquisaQuarto, &QToolButton::clicked, this, [this] { openBedSearch(); });
    ErrorBoundary::connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    ErrorBoundary::connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    // filterFieldEvent handles focus loss on these four fields and key presses on the room.
    for (QWidget *watched :
         {static_cast<QWidget *>(QXEditProntuario), static_cast<QWidget *>(QXMaskEdtHR_INTERNAMENTO),
          static_cast<QWidget *>(QXDBEditMatriculaConvenio), static_cast<QWidget *>(QXDBEdtBtnCD_QUARTO)})
        watched->installEventFilter(this);
}

void TfrmInternaPaciente::clearScreen()
{
    // The patient lookup and m_paciente are left as they are. Phone, card, guide and validity all
    // become read-only until insurerExit opens them.
    for (TQXLockup *lookup :
         {QXLkpCD_CONVENIO, QXLkpCD_ESPECIALIDADE, QXLkpCD_MEDICO, QXLkpCD_SETOR, QXLkpCD_TIPO_INTERNAMENTO})
        lookup->clear();
    for (QLineEdit *edit : {QXEditProntuario, QXDBEdtBtnCD_QUARTO, QXDBEdtBtnLEITO, qxEdtDescLeito, qxEdtDescQuarto,
                            edtTipoQuarto, QXDBEditMatriculaConvenio, QXEditGuiaConvenio})
        edit->clear();
    QXDBEdtNR_TELEFONE->clear();
    QXMaskEditDataValidade->clear();
    const QDateTime now = QDateTime::currentDateTime();
    // Date and time restart at the current moment.
    QXMaskEdtDT_INTERNAMENTO->setDate(now.date());
    QXMaskEdtHR_INTERNAMENTO->setTime(now.time());
    QXDBEdtNR_TELEFONE->setReadOnly(true);
    QXDBEditMatriculaConvenio->setReadOnly(true);
    QXEditGuiaConvenio->setReadOnly(true);
    QXMaskEditDataValidade->setReadOnly(true);
    // Forgets the insurer's data and the stored card; insurerFound and insurerExit rebuild them.
    m_convenio = {};
    m_cartaoGravado.clear();
}

void TfrmInternaPaciente::SetPaciente(int cdPaciente)
{
    // m_paciente is set before the lookup so that the found handler sees the same code and returns
    // early. That is why loadPatient is called directly next, and the patient lookup is then
    // locked.
    m_paciente = cdPaciente;
    QXLkpCD_PACIENTE->setCode(cdPaciente);
    QXLkpCD_PACIENTE->FindRecord(false);
    loadPatient();
    QXLkpCD_PACIENTE->setEnabled(false);
    QXEdtCARTAO_SUS->setText(AdmissionScreenQueries(session().conecta().SQLCnPrincipal()).cartaoSus(cdPaciente));
    // First focus goes to the date when the medical record number cannot take focus.
    QWidget *first = QXEditProntuario->focusPolicy() == Qt::NoFocus ? static_cast<QWidget *>(QXMaskEdtDT_INTERNAMENTO)
                                                                    : QXEditProntuario;
    first->setFocus();
}

void TfrmInternaPaciente::loadPatient()
{
    const RowSet dados = AdmissionScreenQueries(session().conecta().SQLCnPrincipal()).patientData(m_paciente);
    // With no row, the fields shown earlier keep their values.
    if (dados.isEmpty())
        return;
    edtNascimento->setText(DateTimeText::formatDate(dados.value(0, QStringLiteral("NASCIMENTO")).toDate()));
    edtSexo->setText(dados.value(0, QStringLiteral("SEXO")).toString());
    const QString numero = dados.value(0, QStringLiteral("NUMERO")).toString().trimmed();
    // The number is appended after a comma only when it is present: "Rua A" and "12" give "Rua A,
    // 12", and an empty number gives "Rua A".
    edtEndereco->setText(dados.value(0, QStringLiteral("ENDERECO")).toString()
                         + (numero.isEmpty() ? QString() : QStringLiteral(", ") + numero));
    edtBairro->setText(dados.value(0, QStringLiteral("BAIRRO")).toString());
    edtCidade->setText(dados.value(0, QStringLiteral("NM_CIDADE")).toString());
    QXDBEdtNR_TELEFONE->setValue(dados.value(0, QStringLiteral("NR_TELEFONE")).toString());

    // A patient without a number gets one now; it stays even if the
    // admission is given up.
    const QString stored = dados.value(0, QStringLiteral("NR_PRONTUARIO")).toString();
    if (MedicalRecordNumbers::hasNumber(stored))
        QXEditProntuario->setText(stored);
    else
        QXEditProntuario->setText(medicalRecords().GeraProntuario(m_paciente));
}

void TfrmInternaPaciente::medicalRecordExit()
{
    // A non-zero result is taken as another patient's code. That patient's details go into the
    // warning, and focus returns to the field.
    const int outro = services().prontuarios.ExisteProntuario(QXEditProntuario->text(), m_paciente);
    if (outro != 0) {
        Dialogs::warning(AdmitPatient::medicalRecordTaken(services().cadastros.GetDetalhesCliente(outro),
                                                          QXEditProntuario->text(), true),
                         {}, this);
        CheckSequence::focus(QXEditProntuario);
    }
}

void TfrmInternaPaciente::timeExit()
{
    // Only warns and sends focus back; the typed time is not changed.
    if (!IsHoraValida(QXMaskEdtHR_INTERNAMENTO->text())) {
        Dialogs::warning(QStringLiteral("A hora informada é inválida, verifique!"), QStringLiteral("Hora inválida!"),
                         this);
        CheckSequence::focus(QXMaskEdtHR_INTERNAMENTO);
    }
}

bool TfrmInternaPaciente::isEditable(QLineEdit *edit) const
{
    // Editable means enabled and not read-only. request uses this to tell AdmitPatient which
    // fields the clerk could change.
    return edit->isEnabled() && !edit->isReadOnly();
}

void TfrmInternaPaciente::insurerFound()
{
    const int convenio = QXLkpCD_CONVENIO->intCode();
    AdmissionScreenQueries queries(session().conecta().SQLCnPrincipal());
    // The card already stored for this patient and insurer fills the field. It is kept in
    // m_cartaoGravado, which insurerExit checks before opening the card for typing.
    m_cartaoGravado = queries.matricula(m_paciente, convenio);
    QXDBEditMatriculaConvenio->setText(m_cartaoGravado);
    insurerExit();
}

void TfrmInternaPaciente::insurerExit()
{
    const int convenio = QXLkpCD_CONVENIO->intCode();
    // With no insurer chosen, nothing changes.
    if (convenio <= 0)
        return;
    QXDBEditMatriculaConvenio->setEnabled(true);
    m_convenio = services().cadastros.GetConvenioInfo(convenio);
    if (services().config.flag(SystemSettings::RequireCardForAllInsurers)) {
        // Card, guide and validity open for every insurer.
        QXEditGuiaConvenio->setEnabled(QXDBEditMatriculaConvenio->isEnabled());
        QXMaskEditDataValidade->setEnabled(QXDBEditMatriculaConvenio->isEnabled());
    } else {
        // Otherwise the phone can be typed only for a non-private insurer whose phone has no
        // digits yet. The card can be typed only when the insurer requires a number and none is
        // stored. For example, a private insurer leaves the phone read-only.
        const bool sus = !m_convenio.convenioParticular;
        QXDBEdtNR_TELEFONE->setReadOnly(!(sus && digitos(QXDBEdtNR_TELEFONE->text()).isEmpty()));
        QXDBEditMatriculaConvenio->setReadOnly(!(m_convenio.exigeNrCartao && m_cartaoGravado.trimmed().isEmpty()));
        QXEditGuiaConvenio->setReadOnly(true);
        QXMaskEditDataValidade->setReadOnly(true);
    }
    // Phone and card fields left read-only also leave the tab chain.
    for (QLineEdit *edit : {static_cast<QLineEdit *>(QXDBEdtNR_TELEFONE), QXDBEditMatriculaConvenio})
        edit->setFocusPolicy(isEditable(edit) ? Qt::StrongFocus : Qt::NoFocus);

    // Focus goes to the first editable insurer field in screen order, or else on to the specialty.
    // The zero timer sets it after the current event has finished.
    QWidget *next = QXLkpCD_ESPECIALIDADE->codeEdit();
    if (isEditable(QXDBEdtNR_TELEFONE))
        next = QXDBEdtNR_TELEFONE;
    else if (isEditable(QXDBEditMatriculaConvenio))
        next = QXDBEditMatriculaConvenio;
    else if (isEditable(QXEditGuiaConvenio))
        next = QXEditGuiaConvenio;
    else if (isEditable(QXMaskEditDataValidade))
        next = QXMaskEditDataValidade;
    QTimer::singleShot(0, next, [next] { CheckSequence::focus(next); });
}

void TfrmInternaPaciente::enrolmentExit()
{
    const QString numero = QXDBEditMatriculaConvenio->text().trimmed();
    // An empty card is not checked here.
    if (numero.isEmpty())
        return;
    // The number's form for the insurer is checked first, then whether another patient holds it.
    // Each failure warns and returns focus to the card.
    if (!InsuranceCardRules(session().conecta().SQLCnPrincipal())
             .MatriculaConvenioValida(QXLkpCD_CONVENIO->intCode(), numero)) {
        Dialogs::warning(QStringLiteral("O número da matricula é inválido"), {}, this);
        CheckSequence::focus(QXDBEditMatriculaConvenio);
        return;
    }
    const TDetalhesCliente outro
        = InsuranceCardRules(session().conecta().SQLCnPrincipal())
              .ExisteMatriculaParaOutroPaciente(m_paciente, QXLkpCD_CONVENIO->intCode(), numero);
    if (outro.encontrado) {
        Dialogs::warning(AdmitPatient::cardTaken(outro), AdmitPatient::CardTakenTitle, this);
        CheckSequence::focus(QXDBEditMatriculaConvenio);
    }
}

void TfrmInternaPaciente::roomExit()
{
    // A room below 1, or text that is not a number, clears the room type and leaves the sector as
    // it was.
    const int quarto = QXDBEdtBtnCD_QUARTO->text().trimmed().toInt();
    if (quarto < 1) {
        edtTipoQuarto->clear();
        return;
    }
    const RowSet dados = AdmissionScreenQueries(session().conecta().SQLCnPrincipal()).roomData(quarto);
    edtTipoQuarto->setText(dados.value(0, QStringLiteral("NM_TIPO_QUARTO")).toString());
    // The sector lookup receives the room's sector and is looked up so that its name is shown.
    QXLkpCD_SETOR->setCode(dados.value(0, QStringLiteral("CD_SETOR")));
    QXLkpCD_SETOR->FindRecord();
}

void TfrmInternaPaciente::openBedSearch()
{
    // The search fills bed, room and both descriptions for the typed date and time. roomExit then
    // fills the type and sector from the room.
    TfrmPesquisaQuartoLeitoInternamento::search(session(), this, qxEdtDescLeito, qxEdtDescQuarto, QXDBEdtBtnLEITO,
                                                QXDBEdtBtnCD_QUARTO, moment());
    roomExit();
}

void TfrmInternaPaciente::openPatientSearch()
{
    TfrmPesquisaClientesNovo::Opcoes opcoes;
    // The client search writes its choice into the patient lookup.
    opcoes.alvoCliente = QXLkpCD_PACIENTE;
    TfrmPesquisaClientesNovo::search(session(), this, opcoes);
}

bool TfrmInternaPaciente::eventFilter(QObject *watched, QEvent *event)
{
    bool handled = false;
    // The field steps run inside ErrorBoundary. An event they handle stops here; any other event
    // goes on to the base form.
    ErrorBoundary::run(this, [&] { handled = filterFieldEvent(watched, event); });
    return handled || TfrmModeloFormInternacao::eventFilter(watched, event);
}

bool TfrmInternaPaciente::filterFieldEvent(QObject *watched, QEvent *event)
{
    if (watched == QXDBEdtBtnCD_QUARTO && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Return and Enter load the room, F6 opens the bed search, and Tab moves on. Any other key
        // is swallowed.
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            roomExit();
            return true;
        case Qt::Key_F6:
            openBedSearch();
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;
        default:
            // Rooms come from the search, so the bed always fits the room.
            for (QLineEdit *edit : {QXDBEdtBtnCD_QUARTO, QXDBEdtBtnLEITO, qxEdtDescQuarto, qxEdtDescLeito})
                edit->clear();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus lost to a popup or to another window does not count as leaving the field, so no
        // check runs.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        // Deferred checks run after focus has moved, each inside its own ErrorBoundary, because
        // they run outside this call. Moving back with Shift+Tab skips the medical-record check.
        // The card is checked only while it is editable. The room is handled at once, without the
        // timer.
        if (watched == QXEditProntuario && !QXEditProntuario->isReadOnly() && reason != Qt::BacktabFocusReason)
            QTimer::singleShot(0, this, [this] { ErrorBoundary::run(this, [this] { medicalRecordExit(); }); });
        else if (watched == QXMaskEdtHR_INTERNAMENTO)
            QTimer::singleShot(0, this, [this] { ErrorBoundary::run(this, [this] { timeExit(); }); });
        else if (watched == QXDBEditMatriculaConvenio && isEditable(QXDBEditMatriculaConvenio))
            QTimer::singleShot(0, this, [this] { ErrorBoundary::run(this, [this] { enrolmentExit(); }); });
        else if (watched == QXDBEdtBtnCD_QUARTO)
            roomExit();
    }
    // Focus events are never consumed, so the widget still loses focus normally.
    return false;
}

QDateTime TfrmInternaPaciente::moment() const
{
    // The typed date and time joined into one moment, passed to the bed search.
    return UnionDateTime(QXMaskEdtDT_INTERNAMENTO->text(), QXMaskEdtHR_INTERNAMENTO->text());
}

AdmissionRequest TfrmInternaPaciente::request() const
{
    AdmissionRequest request;
    request.paciente = QXLkpCD_PACIENTE->intCode();
    request.prontuario = QXEditProntuario->text();
    // These flags tell AdmitPatient which fields the clerk could change.
    request.prontuarioAberto = isEditable(QXEditProntuario);
    request.gravarTelefone = isEditable(QXDBEdtNR_TELEFONE);
    request.telefone = QXDBEdtNR_TELEFONE->value();
    request.convenio = QXLkpCD_CONVENIO->intCode();
    request.especialidade = QXLkpCD_ESPECIALIDADE->intCode();
    request.medico = QXLkpCD_MEDICO->intCode();
    request.setor = QXLkpCD_SETOR->intCode();
    request.quarto = QXDBEdtBtnCD_QUARTO->text().trimmed().toInt();
    request.leito = QXDBEdtBtnLEITO->text().trimmed().toInt();
    // Read once here: the admission takes the moment typed.
    request.momento = TypedMoment::read(QXMaskEdtDT_INTERNAMENTO->text(), QXMaskEdtHR_INTERNAMENTO->text());
    request.gerarImpressos = !CheckBoxImpressos->isChecked();
    // Negative codes from the type lookup become 0.
    request.tipoInternamento = qMax(0, QXLkpCD_TIPO_INTERNAMENTO->intCode());
    // gravarCartao looks only at read-only, while cartaoAberto also requires the field to be
    // enabled.
    request.gravarCartao = !QXDBEditMatriculaConvenio->isReadOnly();
    request.cartaoAberto = isEditable(QXDBEditMatriculaConvenio);
    request.matricula = QXDBEditMatriculaConvenio->text();
    return request;
}

void TfrmInternaPaciente::btnConfirmarClick()
{
    // AdmitPatient receives the form printer for the admission forms. request is read once, so
    // validation and confirmation see the same values.
    AdmitPatient admission(session().conecta(), session().GetUserConnected(), &formPrinter());
    const AdmissionRequest r = request();
    // Both buttons are held while the step runs. A false result returns and leaves the screen as
    // typed.
    if (!confirmStep(
            {btnConfirmar, btnCancelar}, [&] { return admission.validate(r); },
            [&] {
                admission.confirm(r);
                return true;
            }))
        return;
    // The screen is cleared before the success message. A printing problem gets its own warning,
    // and the screen then closes.
    clearScreen();
    Dialogs::information(QStringLiteral("Internamento efetuado com sucesso!"), {}, this);
    // The admission stands whatever the printer did; the forms can be
    // printed again from the printing screen.
    if (!admission.printingProblem().isEmpty())
        Dialogs::warning(QStringLiteral("Os impressos do internamento não foram impressos: %1\n"
                                        "Imprima-os pelo menu Impressos.")
                             .arg(admission.printingProblem()),
                         QStringLiteral("Impressos"), this);
    close();
}

void TfrmInternaPaciente::btnCancelarClick()
{
    bool fechar = false;
    {
        // The busy guard holds the button only while the question is open. Only Yes clears and
        // closes the screen.
        ButtonsBusy busy({btnCancelar});
        fechar = Dialogs::question(QStringLiteral("Tem certeza que deseja cancelar o internamento?"), {}, this);
    }
    if (fechar) {
        clearScreen();
        close();
    }
}

} // namespace corvalis
