/*
 * Corrects, in place, the insurer, specialty, physician and discharge data of an admission that
 * has already been discharged. The constructor builds the widgets, ties refusal fields to them,
 * clears the screen and asks m_correcao whether correction is allowed at all. Leaving the
 * admission field, or picking an admission in the search, goes through loadAdmission, which takes
 * the stored values from m_correcao and the patient details from DischargeScreenQueries, then
 * looks the lookups up again with their handlers silenced by m_relendo. Confirming builds a
 * PedidoPosAlta through request(), which checks again that each code is active, then validates and
 * writes it through m_correcao. m_carregada and m_internacao together record which admission the
 * editable fields belong to.
 */
#include "TfrmAlteraDadosInternacaoPosAlta.h"

#include "CodeFieldKeys.h"
#include "MovementLookups.h"
#include "ScreenFields.h"
#include "TransferDestinationFields.h"

#include "DischargePatient.h"
#include "DischargeScreenQueries.h"
#include "TfrmPesquisaInternacao.h"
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

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvalis {

namespace {

using ScreenFields::column;
using ScreenFields::lineEdit;
using ScreenFields::lookup;
using ScreenFields::text;
using ScreenFields::textField;

using Kind = LookupDefinition::MessageKind;

} // namespace

// m_correcao is built from the session's connection set and the connected user, and it is used for
// every open, load, validate and confirm on this screen.
TfrmAlteraDadosInternacaoPosAlta::TfrmAlteraDadosInternacaoPosAlta(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
    , m_correcao(session.conecta(), session.GetUserConnected())
{
    setObjectName(QStringLiteral("frmAlteraDadosInternacaoPosAlta"));
    setWindowTitle(QStringLiteral("Alteração de dados do internamento pós alta - NÃO GERA HISTÓRICO DA INTERNAÇÃO"));
    buildScreen();
    using C = Recusa::Campo;
    // Ties each refusal field to the widget that shows it, so a Recusa naming, for example, Data
    // can be matched to QXMaskEdtDT_ALTA.
    setFieldMap({{C::Internacao, QXDBEdtBtnCD_INTERNAMENTO},
                 {C::Convenio, QXLkpCD_CONVENIO},
                 {C::Especialidade, QXLkpCD_ESPECIALIDADE},
                 {C::Medico, QXLkpCD_MEDICO},
                 {C::TipoAlta, QXLkpCD_TIPO_ALTA},
                 {C::DocObito, QXDBEditDocObito},
                 {C::Data, QXMaskEdtDT_ALTA},
                 {C::Hora, QXMaskEdtHR_ALTA}});
    // The transfer group supplies its own field-to-widget pairs, and these are added to the ones
    // above.
    mapFields(grpTransferencia->fieldMap());
    // reset runs before open() so that the screen is blank, and the type rules reflect an empty
    // discharge type, even when the screen is then refused.
    reset();
    // open() returns a refusal when this correction may not be used. Closing is posted to the
    // event loop rather than done here, because during construction the screen may not yet sit
    // inside the QMdiSubWindow that closeWindow looks for.
    if (const auto recusa = m_correcao.open()) {
        m_recusadaAoAbrir = true;
        Dialogs::recusa(*recusa);
        QTimer::singleShot(0, this, [this] { closeWindow(); });
    }
}

void TfrmAlteraDadosInternacaoPosAlta::buildScreen()
{
    // Every lookup and the transfer group read from the main connection.
    Connection &c = session().conecta().SQLCnPrincipal();
    auto *layout = new QVBoxLayout(this);

    auto *aviso = new QLabel(QStringLiteral("Alteração do Internamento deve ser utilizada para corrigir dados da "
                                            "última movimentação do cliente após a alta - Não Gera o Histórico da "
                                            "Internação"),
                             this);
    aviso->setObjectName(QStringLiteral("lblAviso"));
    aviso->setWordWrap(true);
    aviso->setStyleSheet(QStringLiteral("font-weight: bold; color: #b00000;"));
    layout->addWidget(aviso);

    // The admission and its patient.
    auto *internacao = new QGroupBox(QStringLiteral("Internação"), this);
    auto *gi = new QGridLayout(internacao);
    QXDBEdtBtnCD_INTERNAMENTO = textField(internacao, "QXDBEdtBtnCD_INTERNAMENTO", 9);
    // The validator accepts only digits, up to nine of them, so any accepted code still fits in an
    // int for toInt().
    QXDBEdtBtnCD_INTERNAMENTO->setValidator(new QIntValidator(0, 999999999, QXDBEdtBtnCD_INTERNAMENTO));
    QXDBEdtBtnCD_INTERNAMENTO->setMaximumWidth(110);
    btnPesquisaInternacao = new QToolButton(internacao);
    btnPesquisaInternacao->setObjectName(QStringLiteral("btnPesquisaInternacao"));
    btnPesquisaInternacao->setText(QStringLiteral("..."));
    btnPesquisaInternacao->setToolTip(QStringLiteral("Pesquisar internações (F6)"));
    // Tab passes over the button; the search stays reachable by click and by the key that
    // CodeFieldKeys binds.
    btnPesquisaInternacao->setFocusPolicy(Qt::NoFocus);
    edtCliente = lineEdit(internacao, "edtCliente");
    edtNascimento = lineEdit(internacao, "edtNascimento");
    edtSexo = lineEdit(internacao, "edtSexo");
    edtBairro = lineEdit(internacao, "edtBairro");
    edtEndereco = lineEdit(internacao, "edtEndereco");
    edtCidade = lineEdit(internacao, "edtCidade");
    edtSetor = lineEdit(internacao, "edtSetor");
    edtQuarto = lineEdit(internacao, "edtQuarto");
    edtLeito = lineEdit(internacao, "edtLeito");
    edtTipoQuarto = lineEdit(internacao, "edtTipoQuarto");
    // The insurer, specialty and physician tell their inactive records as information.
    using Kind = MovementLookups::Kind;
    // The insurer keeps the default texts of its lookup definition; only inactive records are
    // downgraded to an information message.
    MovementLookups::FieldTexts insurer;
    insurer.inactiveKind = Kind::Information;
    QXLkpCD_CONVENIO = lookup(c, MovementLookups::insurer(insurer), internacao, "QXLkpCD_CONVENIO");
    MovementLookups::FieldTexts specialty;
    specialty.notFoundMessage = QStringLiteral("Especialidade não localizada, verifique!");
    specialty.inactiveKind = Kind::Information;
    specialty.searchColumns = {{QStringLiteral("CD_ESPECIALIDADE"), QStringLiteral("Código"), 100},
                               {QStringLiteral("NM_ESPECIALIDADE"), QStringLiteral("Especialidade"), 400}};
    QXLkpCD_ESPECIALIDADE = lookup(c, MovementLookups::specialty(specialty), internacao, "QXLkpCD_ESPECIALIDADE");
    MovementLookups::FieldTexts physician;
    physician.notFoundMessage = QStringLiteral("Médico não cadastrado, verifique!");
    physician.inactiveKind = Kind::Information;
    QXLkpCD_MEDICO = lookup(c, MovementLookups::physician(physician), internacao, "QXLkpCD_MEDICO");
    // Each row that ends with row++ completes a grid line, and the next pair of labels starts on
    // the following row.
    int row = 0;
    auto *codigo = new QHBoxLayout;
    codigo->addWidget(QXDBEdtBtnCD_INTERNAMENTO);
    codigo->addWidget(btnPesquisaInternacao);
    codigo->addStretch();
    gi->addWidget(new QLabel(QStringLiteral("Internação:"), internacao), row, 0);
    gi->addLayout(codigo, row++, 1);
    gi->addWidget(new QLabel(QStringLiteral("Cliente:"), internacao), row, 0);
    gi->addWidget(edtCliente, row++, 1, 1, 3);
    gi->addWidget(new QLabel(QStringLiteral("Nascimento:"), internacao), row, 0);
    gi->addWidget(edtNascimento, row, 1);
    gi->addWidget(new QLabel(QStringLiteral("Sexo:"), internacao), row, 2);
    gi->addWidget(edtSexo, row++, 3);
    gi->addWidget(new QLabel(QStringLiteral("Endereço:"), internacao), row, 0);
    gi->addWidget(edtEndereco, row++, 1, 1, 3);
    gi->addWidget(new QLabel(QStringLiteral("Bairro:"), internacao), row, 0);
    gi->addWidget(edtBairro, row, 1);
    gi->addWidget(new QLabel(QStringLiteral("Cidade:"), internacao), row, 2);
    gi->addWidget(edtCidade, row++, 3);
    gi->addWidget(new QLabel(QStringLiteral("Convênio:"), internacao), row, 0);
    gi->addWidget(QXLkpCD_CONVENIO, row++, 1, 1, 3);
    gi->addWidget(new QLabel(QStringLiteral("Espec.:"), internacao), row, 0);
    gi->addWidget(QXLkpCD_ESPECIALIDADE, row++, 1, 1, 3);
    gi->addWidget(new QLabel(QStringLiteral("Médico:"), internacao), row, 0);
    gi->addWidget(QXLkpCD_MEDICO, row++, 1, 1, 3);
    gi->addWidget(new QLabel(QStringLiteral("Setor:"), internacao), row, 0);
    gi->addWidget(edtSetor, row, 1);
    gi->addWidget(new QLabel(QStringLiteral("Tipo quarto:"), internacao), row, 2);
    gi->addWidget(edtTipoQuarto, row++, 3);
    gi->addWidget(new QLabel(QStringLiteral("Quarto:"), internacao), row, 0);
    gi->addWidget(edtQuarto, row, 1);
    gi->addWidget(new QLabel(QStringLiteral("Leito:"), internacao), row, 2);
    gi->addWidget(edtLeito, row++, 3);
    gi->setColumnStretch(1, 1);
    gi->setColumnStretch(3, 1);
    layout->addWidget(internacao);

    // The discharge.
    auto *alta = new QGroupBox(QStringLiteral("Alta"), this);
    auto *ga = new QGridLayout(alta);
    QXLkpCD_TIPO_ALTA = lookup(c, MovementLookups::dischargeType(), alta, "QXLkpCD_TIPO_ALTA");
    // The lookup's built-in messages are off. The notFound and inactive handlers connected below
    // show this screen's own texts, and they skip them while m_relendo is set.
    QXLkpCD_TIPO_ALTA->setMessagesEnabled(false);
    QXDBEditDocObito = textField(alta, "QXDBEditDocObito", 20);
    QXMaskEdtDT_ALTA = new TQXMaskEdit(TQXMaskEdit::MascaraData, alta);
    QXMaskEdtDT_ALTA->setObjectName(QStringLiteral("QXMaskEdtDT_ALTA"));
    QXMaskEdtHR_ALTA = new TQXMaskEdit(TQXMaskEdit::MascaraHora, alta);
    QXMaskEdtHR_ALTA->setObjectName(QStringLiteral("QXMaskEdtHR_ALTA"));
    auto *momento = new QHBoxLayout;
    momento->addWidget(QXMaskEdtDT_ALTA);
    momento->addWidget(QXMaskEdtHR_ALTA);
    momento->addStretch();
    ga->addWidget(new QLabel(QStringLiteral("Motivo alta:"), alta), 0, 0);
    ga->addWidget(QXLkpCD_TIPO_ALTA, 0, 1, 1, 3);
    ga->addWidget(new QLabel(QStringLiteral("Doc. óbito:"), alta), 1, 0);
    ga->addWidget(QXDBEditDocObito, 1, 1);
    ga->addWidget(new QLabel(QStringLiteral("Dt./Hr. Alta:"), alta), 1, 2);
    ga->addLayout(momento, 1, 3);
    ga->setColumnStretch(1, 1);
    ga->setColumnStretch(3, 1);
    layout->addWidget(alta);

    // Where a patient transferred to another institution went.
    grpTransferencia = new TransferDestinationFields(c, this);
    layout->addWidget(grpTransferencia);

    layout->addLayout(ScreenFields::buttons(this, btnConfirmar, btnCancelar));
    layout->addStretch();

    // The tab order follows the screen from top to bottom, through the four transfer fields, and
    // ends on the buttons.
    QWidget *order[] = {QXDBEdtBtnCD_INTERNAMENTO,
                        QXLkpCD_CONVENIO->codeEdit(),
                        QXLkpCD_ESPECIALIDADE->codeEdit(),
                        QXLkpCD_MEDICO->codeEdit(),
                        QXLkpCD_TIPO_ALTA->codeEdit(),
                        QXDBEditDocObito,
                        QXMaskEdtDT_ALTA,
                        QXMaskEdtHR_ALTA,
                        grpTransferencia->state()->codeEdit(),
                        grpTransferencia->city()->codeEdit(),
                        grpTransferencia->institution(),
                        grpTransferencia->reason(),
                        btnConfirmar,
                        btnCancelar};
    // Chains neighbouring pairs: the 14 widgets give 13 setTabOrder calls, and the i + 1 bound
    // keeps order[i + 1] in range.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    ErrorBoundary::connect(btnPesquisaInternacao, &QToolButton::clicked, this, [this] { openAdmissionSearch(); });
    // A discharge type that is found changes which fields are enabled and where focus goes next;
    // see dischargeTypeFound.
    ErrorBoundary::connect(QXLkpCD_TIPO_ALTA, &TQXLockup::found, this, [this] { dischargeTypeFound(); });
    ErrorBoundary::connect(QXLkpCD_TIPO_ALTA, &TQXLockup::notFound, this, [this] {
        if (m_relendo)
            return;
        Dialogs::warning(QStringLiteral("Motivo da alta, não econtrado, verifique!"), {}, this);
        CheckSequence::focus(QXLkpCD_TIPO_ALTA);
    });
    ErrorBoundary::connect(QXLkpCD_TIPO_ALTA, &TQXLockup::inactive, this, [this] {
        if (m_relendo)
            return;
        Dialogs::information(QStringLiteral("Este tipo de alta encontra-se inativo, verifique!"),
                             QStringLiteral("Registro inativo!"), this);
        CheckSequence::focus(QXLkpCD_TIPO_ALTA);
    });
    ErrorBoundary::connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    ErrorBoundary::connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    // Gives the admission field its search key and its exit step, which is admissionExit, the same
    // one that the search and Confirm use.
    new CodeFieldKeys(
        QXDBEdtBtnCD_INTERNAMENTO, [this] { openAdmissionSearch(); }, [this] { admissionExit(); });
}

// Forgets the loaded admission, so admission() returns 0, and blanks every field including the
// admission code itself.
void TfrmAlteraDadosInternacaoPosAlta::reset()
{
    m_carregada = false;
    m_internacao = 0;
    m_cdAlta = 0;
    m_idTransferencia = 0;
    for (QLineEdit *edit : {QXDBEdtBtnCD_INTERNAMENTO, edtCliente, edtNascimento, edtSexo, edtBairro, edtEndereco,
                            edtCidade, edtSetor, edtQuarto, edtLeito, edtTipoQuarto, QXDBEditDocObito})
        edit->clear();
    for (TQXLockup *l : {QXLkpCD_CONVENIO, QXLkpCD_ESPECIALIDADE, QXLkpCD_MEDICO, QXLkpCD_TIPO_ALTA})
        l->clear();
    QXMaskEdtDT_ALTA->clear();
    QXMaskEdtHR_ALTA->clear();
    // Runs after the discharge type is cleared, so the certificate and transfer fields take the
    // state that goes with an empty type.
    applyTypeRules();
    grpTransferencia->clear();
}

// Cancel and a refusal on opening both close the screen here.
void TfrmAlteraDadosInternacaoPosAlta::closeWindow()
{
    // Inside the main window the frame goes too, or an empty one stays.
    if (auto *janela = qobject_cast<QMdiSubWindow *>(parentWidget()))
        janela->close();
    else
        close();
}

// toInt() gives 0 for text that is not a number. For example, "abc" keeps the focus in the field,
// while an empty field lets the clerk move on without loading anything.
void TfrmAlteraDadosInternacaoPosAlta::admissionExit()
{
    const QString typed = QXDBEdtBtnCD_INTERNAMENTO->text().trimmed();
    const int codigo = typed.toInt();
    if (codigo <= 0) {
        // A code that names nothing keeps the field; an empty one lets the clerk go.
        if (!typed.isEmpty())
            CheckSequence::focus(QXDBEdtBtnCD_INTERNAMENTO);
        return;
    }
    // When the same admission is already loaded, nothing is reloaded, so corrections already typed
    // into the fields stay on screen.
    if (m_carregada && codigo == m_internacao)
        return;
    loadAdmission(codigo);
}

void TfrmAlteraDadosInternacaoPosAlta::loadAdmission(int codigo)
{
    // The stored values are read before reset(), and reset() then blanks the screen, including the
    // code the clerk typed.
    const DadosPosAlta dados = m_correcao.load(codigo);
    reset();
    // Puts back the code that reset() cleared, so a refused code stays visible next to its
    // refusal.
    QXDBEdtBtnCD_INTERNAMENTO->setText(QString::number(codigo));
    // On refusal m_carregada stays false. The fields stay blank, and a later Confirm tries to load
    // this code again.
    if (dados.recusa) {
        showRefusal(*dados.recusa);
        return;
    }
    const RowSet d = DischargeScreenQueries(session().conecta().SQLCnPrincipal()).details(codigo);
    const auto value = [&d](const char *coluna) { return d.value(0, QString::fromLatin1(coluna)); };
    edtCliente->setText(value("NM_PACIENTE").toString());
    edtNascimento->setText(DateTimeText::formatDate(value("DT_NASCIMENTO").toDate()));
    edtSexo->setText(value("SEXO").toString());
    edtBairro->setText(value("BAIRRO").toString());
    const QString numero = value("NUMERO").toString().trimmed();
    // Appends the number only when it is not blank: "Rua A" with number " 12 " shows "Rua A, 12",
    // and with an empty number it shows just "Rua A".
    edtEndereco->setText(value("ENDERECO").toString() + (numero.isEmpty() ? QString() : QStringLiteral(", ") + numero));
    edtCidade->setText(value("NM_CIDADE").toString());
    edtSetor->setText(value("NM_SETOR").toString());
    edtQuarto->setText(value("CD_QUARTO").toString());
    edtLeito->setText(value("LEITO").toString());
    edtTipoQuarto->setText(value("NM_TIPO_APOSENTO").toString());

    // The loaded state is set only after a load that was not refused; request() and Confirm
    // compare the typed code against m_internacao.
    m_carregada = true;
    m_internacao = codigo;
    m_cdAlta = dados.cdAlta;
    m_idTransferencia = dados.idTransferencia;
    QXLkpCD_CONVENIO->setCode(dados.convenio);
    QXLkpCD_ESPECIALIDADE->setCode(dados.especialidade);
    QXLkpCD_MEDICO->setCode(dados.medico);
    // A cdAlta of 0 or less means there is no discharge record, so the discharge and transfer
    // fields keep the blanks that reset() left.
    if (dados.cdAlta > 0) {
        QXLkpCD_TIPO_ALTA->setCode(dados.tipoAlta);
        QXDBEditDocObito->setText(dados.docObito);
        QXMaskEdtDT_ALTA->setDate(dados.dtAlta.date());
        QXMaskEdtHR_ALTA->setTime(dados.dtAlta.time());
        grpTransferencia->fill(dados.estado, dados.cidade, dados.instituicao, dados.motivo);
    }
    // Runs after the discharge type code is set, so the fields that type enables are open before
    // the lookups are searched.
    applyTypeRules();
    // Both guards hold until this function returns. While the lookups are searched, the
    // discharge-type handlers and the transfer group raise no messages and do not move focus.
    QScopedValueRollback<bool> quieto(m_relendo, true);
    const auto quietly = grpTransferencia->quietly();
    ProcuraRegistrosLockups();
}

void TfrmAlteraDadosInternacaoPosAlta::applyTypeRules()
{
    // The enabled state follows only the type code now in the field: the certificate opens for a
    // death, and the transfer destination opens for a transfer type.
    const int tipo = QXLkpCD_TIPO_ALTA->intCode();
    QXDBEditDocObito->setEnabled(DischargePatient::isDeath(tipo));
    const bool transferencia = DischargePatient::transferEnabled(tipo);
    grpTransferencia->setFieldsEnabled(transferencia);
}

void TfrmAlteraDadosInternacaoPosAlta::dischargeTypeFound()
{
    // Lookups that are searched again by loadAdmission or isCodeActive must not move focus.
    if (m_relendo)
        return;
    applyTypeRules();
    QWidget *proximo = nullptr;
    // Focus goes to the death certificate first, then to the transfer state, and stays where it is
    // when the type enables neither.
    if (QXDBEditDocObito->isEnabled())
        proximo = QXDBEditDocObito;
    else if (grpTransferencia->state()->isEnabled())
        proximo = grpTransferencia->state();
    if (proximo)
        QTimer::singleShot(0, proximo, [proximo] { CheckSequence::focus(proximo); });
}

// When an admission is picked, it is loaded through admissionExit. Focus returns to the code field
// whether or not a pick was made.
void TfrmAlteraDadosInternacaoPosAlta::openAdmissionSearch()
{
    // The admission picked shows at once, as leaving its field would show it.
    if (TfrmPesquisaInternacao::search(session(), this, TTipoResult::trInternacao, QXDBEdtBtnCD_INTERNAMENTO,
                                       TPesquisaInternadoTF::tpiTodos))
        admissionExit();
    CheckSequence::focus(QXDBEdtBtnCD_INTERNAMENTO);
}

// Returns 0 for an empty code, for a code with no record and for an inactive record, and otherwise
// returns the code itself. The quiet flag keeps the type handlers from reporting during this
// check.
int TfrmAlteraDadosInternacaoPosAlta::isCodeActive(TQXLockup *lookup)
{
    if (lookup->code().isNull())
        return 0;
    QScopedValueRollback<bool> quieto(m_relendo, true);
    lookup->FindRecord(false);
    return lookup->ActiveRecord() ? lookup->intCode() : 0;
}

PedidoPosAlta TfrmAlteraDadosInternacaoPosAlta::request()
{
    PedidoPosAlta p;
    p.internacao = QXDBEdtBtnCD_INTERNAMENTO->text().trimmed().toInt();
    // Counts as loaded only when the code in the field is the one whose data fills the screen,
    // because the clerk may have typed a different code after loading.
    p.carregada = m_carregada && p.internacao == m_internacao;
    // What is active is read again: another desk may have changed it.
    p.convenio = isCodeActive(QXLkpCD_CONVENIO);
    p.especialidade = isCodeActive(QXLkpCD_ESPECIALIDADE);
    p.medico = isCodeActive(QXLkpCD_MEDICO);
    // cdAlta and idTransferencia come from the load; they name the records being corrected and are
    // not taken from the fields.
    p.cdAlta = m_cdAlta;
    p.tipoAlta = isCodeActive(QXLkpCD_TIPO_ALTA);
    p.docObito = QXDBEditDocObito->text();
    // Read once here: the operation takes the moment typed.
    p.momento = TypedMoment::read(QXMaskEdtDT_ALTA->text(), QXMaskEdtHR_ALTA->text());
    p.idTransferencia = m_idTransferencia;
    p.estado = grpTransferencia->isStateActive();
    // The city is checked against the state just found active, so an inactive state also leaves
    // the city unset.
    p.cidade = grpTransferencia->isCityActive(p.estado);
    p.instituicao = grpTransferencia->institution()->text();
    p.motivo = grpTransferencia->reason()->text();
    return p;
}

void TfrmAlteraDadosInternacaoPosAlta::btnConfirmarClick()
{
    // An admission typed but not yet loaded is loaded first, as leaving its
    // field would.
    const int codigo = QXDBEdtBtnCD_INTERNAMENTO->text().trimmed().toInt();
    // A refused load has already shown its refusal and left m_carregada false, so Confirm stops
    // there.
    if (codigo > 0 && !(m_carregada && codigo == m_internacao)) {
        loadAdmission(codigo);
        if (!m_carregada)
            return;
    }
    const PedidoPosAlta p = request();
    // When validation refuses and no admission is loaded, for example for an empty code, the
    // screen is cleared instead of keeping stale fields.
    const auto validate = [&] {
        auto recusa = m_correcao.validate(p);
        // Nothing to correct: the screen starts again.
        if (recusa && (!p.carregada || p.internacao <= 0))
            reset();
        return recusa;
    };
    QString exportacaoPendente;
    // confirmStep keeps btnConfirmar busy, runs validate and then the write. The write returns the
    // text of a SUS export that failed, which is empty when the export succeeded or was not
    // needed.
    if (!confirmStep({btnConfirmar}, validate, [&] {
            exportacaoPendente = m_correcao.confirm(p);
            return true;
        }))
        return;
    Dialogs::information(CorrectAfterDischarge::MensagemSucesso, {}, this);
    // The correction is already stored at this point; only the SUS account update is still
    // pending.
    if (!exportacaoPendente.isEmpty())
        Dialogs::warning(QStringLiteral("A alteração foi gravada, mas a conta desta internação não pôde ser atualizada "
                                        "no faturamento SUS agora:\r\n%1\r\nA atualização ficou pendente e será "
                                        "concluída na próxima sincronização (ao iniciar o sistema ou na exportação "
                                        "SUS).")
                             .arg(exportacaoPendente),
                         QStringLiteral("Alterações pós alta"), this);
    // After a successful correction the screen starts again, waiting for the next admission.
    reset();
    CheckSequence::focus(QXDBEdtBtnCD_INTERNAMENTO);
}

void TfrmAlteraDadosInternacaoPosAlta::btnCancelarClick()
{
    closeWindow();
}

} // namespace corvalis
