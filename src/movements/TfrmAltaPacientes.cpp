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
LookupDefinition lookupTipoAlta()
{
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
    t.notFoundKind = t.inactiveKind = MovementLookups::Kind::Information;
    t.searchColumns = {{QStringLiteral("COD"), QStringLiteral("Código"), 100},
                       {QStringLiteral("MEDICO"), QStringLiteral("Médico"), 350},
                       {QStringLiteral("CPF"), QStringLiteral("CPF"), 120},
                       {QStringLiteral("CRM"), QStringLiteral("CRM"), 100}};
    return t;
}

using ScreenFields::caixa;
using ScreenFields::campoTexto;
using ScreenFields::coluna;
using ScreenFields::lookup;
using ScreenFields::texto;

using Kind = LookupDefinition::MessageKind;

TfrmAltaPacientes::RegistroDeParto &registroDeParto()
{
    static TfrmAltaPacientes::RegistroDeParto abrir;
    return abrir;
}

// The births screen the program registers, shown modally and freed; without
// one the clerk is told where the birth is recorded.
void abrirTelaDePartos(Session &session, QWidget *owner, int internacao)
{
    ScreenRegistry &registry = ScreenRegistry::instance();
    const QString classe = QStringLiteral("TfrmPartos");
    if (!registry.contains(classe)) {
        Dialogs::information(QStringLiteral("O procedimento informado é de parto e esta internação não possui parto "
                                            "registrado.\r\n")
                                 + ScreenNotAvailableWindow::message(QStringLiteral("Partos")),
                             DischargePatient::Titulo, owner);
        return;
    }
    std::unique_ptr<QWidget> tela(
        registry.create(classe, {session, nullptr, {{QStringLiteral("CD_INTERNACAO"), internacao}}}));
    if (!tela)
        return;
    ModalWindow::centre(tela.get(), owner);
    ModalWindow::exec(tela.get());
}

} // namespace

void TfrmAltaPacientes::setRegistroDeParto(RegistroDeParto abrir)
{
    registroDeParto() = std::move(abrir);
}

TfrmAltaPacientes::TfrmAltaPacientes(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
    , m_alta(session.conecta(), session.GetUserConnected())
    , m_lookups(session.conecta().SQLCnPrincipal())
{
    setObjectName(QStringLiteral("frmAltaPacientes"));
    setWindowTitle(QStringLiteral("Alta de clientes"));
    montarTela();
    using C = Recusa::Campo;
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
        QTimer::singleShot(0, this, [this] {
            // Inside the main window the frame goes too, or an empty one stays.
            if (auto *janela = qobject_cast<QMdiSubWindow *>(parentWidget()))
                janela->close();
            else
                close();
        });
        return;
    }
    m_cid1Habilitado = m_alta.cid1Enabled();
    m_procedimentoHabilitado = m_alta.procedureEnabled();
    QXLkpCD_CID1->setEnabled(m_cid1Habilitado);
    QXLkpCD_PROCEDIMENTO->setEnabled(m_procedimentoHabilitado);
    m_competencia = m_lookups.competence();
    m_sus = false;
    limparTela();
}

void TfrmAltaPacientes::montarTela()
{
    Connection &c = session().conecta().SQLCnPrincipal();
    auto *layout = new QVBoxLayout(this);

    // The admission and where the patient is.
    auto *internacao = new QGroupBox(QStringLiteral("Internação"), this);
    auto *gi = new QGridLayout(internacao);
    QXDBEdtBtnCD_INTERNAMENTO = campoTexto(internacao, "QXDBEdtBtnCD_INTERNAMENTO", 9);
    QXDBEdtBtnCD_INTERNAMENTO->setValidator(new QIntValidator(0, 999999999, QXDBEdtBtnCD_INTERNAMENTO));
    QXDBEdtBtnCD_INTERNAMENTO->setMaximumWidth(110);
    btnPesquisaInternacao = new QToolButton(internacao);
    btnPesquisaInternacao->setObjectName(QStringLiteral("btnPesquisaInternacao"));
    btnPesquisaInternacao->setText(QStringLiteral("..."));
    btnPesquisaInternacao->setToolTip(QStringLiteral("Pesquisar clientes internados (F6)"));
    btnPesquisaInternacao->setFocusPolicy(Qt::NoFocus);
    edtCliente = caixa(internacao, "edtCliente");
    edtNascimento = caixa(internacao, "edtNascimento");
    edtSexo = caixa(internacao, "edtSexo");
    edtConvenio = caixa(internacao, "edtConvenio");
    edtEspecialidade = caixa(internacao, "edtEspecialidade");
    edtDtInternacao = caixa(internacao, "edtDtInternacao");
    edtSetor = caixa(internacao, "edtSetor");
    edtQuarto = caixa(internacao, "edtQuarto");
    edtDescQuarto = caixa(internacao, "edtDescQuarto");
    edtLeito = caixa(internacao, "edtLeito");
    edtDescLeito = caixa(internacao, "edtDescLeito");
    edtTipoQuarto = caixa(internacao, "edtTipoQuarto");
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
    QXLkpCD_CID1 = lookup(c, MovementLookups::cid(QString(), QString(), QString()), alta, "QXLkpCD_CID1");
    QXLkpCD_CID2 = lookup(c, MovementLookups::cid(QString(), QString(), QString()), alta, "QXLkpCD_CID2");
    QXLkpCD_TIPO_ALTA = lookup(c, lookupTipoAlta(), alta, "QXLkpCD_TIPO_ALTA");
    QXDBEditDocObito = campoTexto(alta, "QXDBEditDocObito", 20);
    QXMaskEdtDT_ALTA = new TQXMaskEdit(TQXMaskEdit::MascaraData, alta);
    QXMaskEdtDT_ALTA->setObjectName(QStringLiteral("QXMaskEdtDT_ALTA"));
    QXMaskEdtHR_ALTA = new TQXMaskEdit(TQXMaskEdit::MascaraHora, alta);
    QXMaskEdtHR_ALTA->setObjectName(QStringLiteral("QXMaskEdtHR_ALTA"));
    QXLkpCID10_OBITO = lookup(c, MovementLookups::cid(QString(), QString(), QString()), alta, "QXLkpCID10_OBITO");
    QXLkpCID10_OBITO_MORTE
        = lookup(c, MovementLookups::cid(QString(), QString(), QString()), alta, "QXLkpCID10_OBITO_MORTE");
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

    layout->addLayout(ScreenFields::botoes(this, btnConfirmar, btnCancelar));
    layout->addStretch();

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
                        grpTransferencia->estado()->codeEdit(),
                        grpTransferencia->cidade()->codeEdit(),
                        grpTransferencia->instituicao(),
                        grpTransferencia->motivo(),
                        QXLkpCD_PROCEDIMENTO->codeEdit(),
                        btnConfirmar,
                        btnCancelar};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    ErrorBoundary::connect(btnPesquisaInternacao, &QToolButton::clicked, this, [this] { abrirPesquisaInternacao(); });
    ErrorBoundary::connect(QXLkpCD_TIPO_ALTA, &TQXLockup::encontrado, this, [this] { tipoAltaEncontrado(); });
    ErrorBoundary::connect(QXLkpCD_TIPO_ALTA, &TQXLockup::limpo, this, [this] {
        if (!m_relendo)
            aplicarRegrasDoTipo(true);
    });
    for (TQXLockup *cid : {QXLkpCD_CID1, QXLkpCD_CID2, QXLkpCID10_OBITO, QXLkpCID10_OBITO_MORTE}) {
        ErrorBoundary::connect(cid, &TQXLockup::encontrado, this, [this, cid] { cidSaiu(cid); });
        ErrorBoundary::connect(cid, &TQXLockup::naoEncontrado, this, [this, cid] { cidSaiu(cid); });
        ErrorBoundary::connect(cid, &TQXLockup::limpo, this, [this, cid] { cidSaiu(cid); });
    }
    ErrorBoundary::connect(QXLkpCD_PROCEDIMENTO, &TQXLockup::encontrado, this, [this] { procedimentoSaiu(); });
    ErrorBoundary::connect(QXLkpCD_PROCEDIMENTO, &TQXLockup::naoEncontrado, this, [this] { procedimentoSaiu(); });
    ErrorBoundary::connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    ErrorBoundary::connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    new CodeFieldKeys(
        QXDBEdtBtnCD_INTERNAMENTO, [this] { abrirPesquisaInternacao(); }, [this] { internacaoExit(); });
}

void TfrmAltaPacientes::limparTela()
{
    QXDBEdtBtnCD_INTERNAMENTO->clear();
    limparDetalhes();
    for (TQXLockup *l : {QXLkpCD_MEDICO, QXLkpCD_CID1, QXLkpCD_CID2, QXLkpCD_TIPO_ALTA, QXLkpCID10_OBITO,
                         QXLkpCID10_OBITO_MORTE, QXLkpCD_PROCEDIMENTO})
        l->clear();
    QXDBEditDocObito->clear();
    grpTransferencia->limpar();
    const QDateTime agora = QDateTime::currentDateTime();
    QXMaskEdtDT_ALTA->setDate(agora.date());
    QXMaskEdtHR_ALTA->setTime(agora.time());
    QXLkpCD_CID2->setEnabled(false);
    aplicarRegrasDoTipo(true);
    const bool medico = m_alta.physicianEditable();
    QXLkpCD_MEDICO->setReadOnly(!medico);
    QXLkpCD_MEDICO->codeEdit()->setFocusPolicy(medico ? Qt::StrongFocus : Qt::NoFocus);
    m_parto = false;
    atualizarPesquisas();
}

void TfrmAltaPacientes::limparDetalhes()
{
    m_internacao = 0;
    m_sus = false;
    m_sexo.clear();
    m_idade = 0;
    for (QLineEdit *edit : {edtCliente, edtNascimento, edtSexo, edtConvenio, edtEspecialidade, edtDtInternacao,
                            edtSetor, edtQuarto, edtDescQuarto, edtLeito, edtDescLeito, edtTipoQuarto})
        edit->clear();
    grpProcedimento->setTitle(QStringLiteral(" Procedimento CIH: "));
    atualizarPesquisas();
}

void TfrmAltaPacientes::atualizarPesquisas()
{
    const QString oposto = DischargeLookups::oppositeSex(DischargeLookups::sexLetter(m_sexo));
    const QString cid1 = texto(QXLkpCD_CID1);
    const QString cid2 = texto(QXLkpCD_CID2);
    QXLkpCD_CID1->setDefinition(MovementLookups::cid(oposto, QString(), QString()));
    QXLkpCD_CID2->setDefinition(MovementLookups::cid(oposto, cid1, QString()));
    QXLkpCID10_OBITO->setDefinition(MovementLookups::cid(oposto, cid2, QString()));
    QXLkpCID10_OBITO_MORTE->setDefinition(MovementLookups::cid(oposto, cid2, QString()));
    QXLkpCD_PROCEDIMENTO->setDefinition(MovementLookups::procedure(oposto, cid1, m_competencia));
}

void TfrmAltaPacientes::internacaoExit()
{
    const int codigo = QXDBEdtBtnCD_INTERNAMENTO->text().trimmed().toInt();
    if (codigo <= 0 || codigo == m_internacao)
        return;
    carregarInternacao(codigo);
}

void TfrmAltaPacientes::carregarInternacao(int codigo)
{
    if (const auto recusa = m_alta.load(codigo)) {
        limparDetalhes();
        showRefusal(*recusa);
        return;
    }
    Connection &c = session().conecta().SQLCnPrincipal();
    DischargeScreenQueries consultas(c);
    const RowSet d = consultas.detalhes(codigo);
    if (d.isEmpty()) {
        limparDetalhes();
        return;
    }
    const auto valor = [&d](const char *coluna) { return d.value(0, QString::fromLatin1(coluna)); };
    edtCliente->setText(valor("NM_PACIENTE").toString());
    edtNascimento->setText(DateTimeText::formatDate(valor("DT_NASCIMENTO").toDate()));
    edtSexo->setText(valor("SEXO").toString());
    edtConvenio->setText(valor("NM_CONVENIO").toString());
    edtEspecialidade->setText(valor("NM_ESPECIALIDADE").toString());
    edtDtInternacao->setText(DateTimeText::formatDateTime(valor("DT_INTERNACAO").toDateTime()));
    edtSetor->setText(valor("NM_SETOR").toString());
    edtQuarto->setText(valor("CD_QUARTO").toString());
    edtDescQuarto->setText(valor("NM_QUARTO").toString());
    edtLeito->setText(valor("LEITO").toString());
    edtDescLeito->setText(valor("NM_LEITO").toString());
    edtTipoQuarto->setText(valor("NM_TIPO_APOSENTO").toString());
    for (QLineEdit *edit : {edtCliente, edtConvenio, edtEspecialidade, edtSetor, edtDescQuarto, edtDescLeito})
        edit->setCursorPosition(0);

    m_internacao = codigo;
    m_sexo = valor("SEXO").toString();
    m_idade = DischargeScreenQueries::GetIdade(valor("DT_NASCIMENTO").toDate(), valor("DT_INTERNACAO").toDate());
    m_sus = !services().cadastros.GetConvenioInfo(valor("CD_CONVENIO").toInt()).convenioParticular;

    const bool medico = m_alta.physicianEditable();
    QXLkpCD_MEDICO->setCodigo(valor("CD_MEDICO"));
    QXLkpCD_MEDICO->setReadOnly(!medico);
    QXLkpCD_MEDICO->codeEdit()->setFocusPolicy(medico ? Qt::StrongFocus : Qt::NoFocus);

    // What the admission already holds: its diagnoses and its procedure.
    const DischargeScreenQueries::Cids cids = consultas.cids(codigo);
    QXLkpCD_CID1->setCodigo(cids.cid1);
    QXLkpCD_CID2->setCodigo(cids.cid2);
    QXLkpCID10_OBITO->setCodigo(cids.obitoAssociada);
    QXLkpCID10_OBITO_MORTE->setCodigo(cids.obitoMorte);
    QXLkpCD_CID2->setEnabled(DischargePatient::cid2Enabled(m_cid1Habilitado, cids.cid1));
    aplicarRegrasDoTipo(false);
    grpProcedimento->setTitle(m_sus ? QStringLiteral("Procedimento SUS") : QStringLiteral("Procedimento CIH"));
    QXLkpCD_PROCEDIMENTO->setCodigo(consultas.procedure(codigo, m_sus));
    atualizarPesquisas();

    QScopedValueRollback<bool> quieto(m_relendo, true);
    const auto silencio = grpTransferencia->silencio();
    ProcuraRegistrosLockups();
}

void TfrmAltaPacientes::aplicarRegrasDoTipo(bool limparDesabilitados)
{
    const int tipo = QXLkpCD_TIPO_ALTA->codigoInt();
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
    const bool transferencia = DischargePatient::transferEnabled(tipo);
    grpTransferencia->habilitar(transferencia);
}

void TfrmAltaPacientes::tipoAltaEncontrado()
{
    if (m_relendo)
        return;
    aplicarRegrasDoTipo(true);
    QWidget *proximo = QXDBEditDocObito->isEnabled() ? static_cast<QWidget *>(QXDBEditDocObito) : QXMaskEdtDT_ALTA;
    QTimer::singleShot(0, proximo, [proximo] { CheckSequence::focar(proximo); });
}

void TfrmAltaPacientes::cidSaiu(TQXLockup *campo)
{
    if (m_relendo)
        return;
    const QString codigo = texto(campo);
    Recusa::Campo qual = Recusa::Campo::Cid1;
    QString excluido;
    if (campo == QXLkpCD_CID2) {
        qual = Recusa::Campo::Cid2;
        excluido = texto(QXLkpCD_CID1);
    } else if (campo == QXLkpCID10_OBITO) {
        qual = Recusa::Campo::CidObitoAssociada;
        excluido = texto(QXLkpCD_CID2);
    } else if (campo == QXLkpCID10_OBITO_MORTE) {
        qual = Recusa::Campo::CidObitoMorte;
        excluido = texto(QXLkpCD_CID2);
    }
    std::optional<Recusa> recusa;
    if (!codigo.isEmpty()) {
        const DischargeLookups::Resposta resposta = m_lookups.cid(qual, codigo, m_sexo, excluido);
        campo->nameEdit()->setText(resposta.nome);
        campo->nameEdit()->setCursorPosition(0);
        recusa = resposta.recusa;
    }
    if (campo == QXLkpCD_CID1) {
        // A code of injuries or poisonings (S, T) asks for the external cause.
        const bool segundo = !recusa && DischargePatient::cid2Enabled(m_cid1Habilitado, codigo);
        QXLkpCD_CID2->setEnabled(segundo);
        if (!segundo)
            QXLkpCD_CID2->clear();
        atualizarPesquisas();
        if (segundo && !recusa)
            QTimer::singleShot(0, QXLkpCD_CID2, [this] { CheckSequence::focar(QXLkpCD_CID2); });
    } else if (campo == QXLkpCD_CID2) {
        atualizarPesquisas();
    }
    if (recusa)
        showRefusal(*recusa);
}

void TfrmAltaPacientes::procedimentoSaiu()
{
    if (m_relendo)
        return;
    const QString codigo = texto(QXLkpCD_PROCEDIMENTO);
    if (codigo.isEmpty())
        return;
    const DischargeLookups::Resposta resposta
        = m_lookups.procedure(codigo, texto(QXLkpCD_CID1), m_competencia, m_idade, m_sexo);
    QXLkpCD_PROCEDIMENTO->nameEdit()->setText(resposta.nome);
    QXLkpCD_PROCEDIMENTO->nameEdit()->setCursorPosition(0);
    if (resposta.recusa)
        showRefusal(*resposta.recusa);
}

void TfrmAltaPacientes::abrirPesquisaInternacao()
{
    TfrmPesquisaClientesNovo::Opcoes opcoes;
    opcoes.alvoInternacao = QXDBEdtBtnCD_INTERNAMENTO;
    opcoes.filtro = TFiltroPesquisaCliente::Internados;
    // The admission picked shows at once, as leaving its field would show it.
    if (TfrmPesquisaClientesNovo::pesquisar(session(), this, opcoes))
        internacaoExit();
    CheckSequence::focar(QXDBEdtBtnCD_INTERNAMENTO);
}

void TfrmAltaPacientes::abrirRegistroDeParto(int internacao)
{
    if (registroDeParto())
        registroDeParto()(this, internacao);
    else
        abrirTelaDePartos(session(), this, internacao);
}

int TfrmAltaPacientes::codigoAtivo(TQXLockup *lookup)
{
    if (lookup->codigo().isNull())
        return 0;
    QScopedValueRollback<bool> quieto(m_relendo, true);
    lookup->FindRecord(false);
    return lookup->ActiveRecord() ? lookup->codigoInt() : 0;
}

PedidoAlta TfrmAltaPacientes::pedido()
{
    PedidoAlta p;
    p.internacao = QXDBEdtBtnCD_INTERNAMENTO->text().trimmed().toInt();
    // What is active is read again: another desk may have changed it.
    p.medico = QXLkpCD_MEDICO->isReadOnly() ? QXLkpCD_MEDICO->codigoInt() : codigoAtivo(QXLkpCD_MEDICO);
    p.cid1 = texto(QXLkpCD_CID1);
    p.cid2 = texto(QXLkpCD_CID2);
    p.cidObitoAssociada = texto(QXLkpCID10_OBITO);
    p.cidObitoMorte = texto(QXLkpCID10_OBITO_MORTE);
    p.tipoAlta = codigoAtivo(QXLkpCD_TIPO_ALTA);
    p.docObito = QXDBEditDocObito->text();
    // Read once here: the operation takes the moment typed.
    p.momento = TypedMoment::read(QXMaskEdtDT_ALTA->text(), QXMaskEdtHR_ALTA->text());
    p.estado = grpTransferencia->estadoAtivo();
    p.cidade = grpTransferencia->cidadeAtiva(p.estado);
    p.instituicao = grpTransferencia->instituicao()->text();
    p.motivo = grpTransferencia->motivo()->text();
    p.procedimento = texto(QXLkpCD_PROCEDIMENTO);
    return p;
}

void TfrmAltaPacientes::btnConfirmarClick()
{
    // An admission typed but not yet loaded is loaded first, as leaving its
    // field would.
    const int codigo = QXDBEdtBtnCD_INTERNAMENTO->text().trimmed().toInt();
    if (codigo > 0 && codigo != m_internacao) {
        carregarInternacao(codigo);
        if (m_internacao != codigo)
            return;
    }
    PedidoAlta p = pedido();

    // A birth procedure on an admission without births: the births screen
    // first, at every confirmation, whatever it records.
    m_parto = m_procedimentoHabilitado && DischargePatient::isDeliveryProcedure(p.procedimento);
    if (m_parto && p.internacao > 0 && m_alta.exigeRegistroDeParto(p)) {
        QPointer<QWidget> foco = QApplication::focusWidget();
        abrirRegistroDeParto(p.internacao);
        if (foco)
            foco->setFocus(Qt::OtherFocusReason);
    }

    ResultadoAlta resultado;
    if (!confirmStep(
            {btnConfirmar}, [&] { return m_alta.validate(p); },
            [&] {
                resultado = m_alta.confirm(p);
                return true;
            }))
        return;
    Dialogs::information(DischargePatient::MensagemSucesso, {}, this);
    if (resultado.exportacaoPendente)
        Dialogs::warning(
            QStringLiteral("A alta foi gravada, mas a conta desta internação não pôde ser exportada para o "
                           "faturamento SUS agora:\r\n%1\r\nA exportação ficou pendente e será concluída "
                           "na próxima sincronização (ao iniciar o sistema ou na exportação SUS).")
                .arg(resultado.falhaExportacao),
            DischargePatient::Titulo, this);
    limparTela();
    CheckSequence::focar(QXDBEdtBtnCD_INTERNAMENTO);
}

void TfrmAltaPacientes::btnCancelarClick()
{
    bool cancelar = false;
    {
        ButtonsBusy busy({btnCancelar});
        cancelar = confirmar(DischargePatient::PerguntaCancelar);
    }
    if (!cancelar)
        return;
    limparTela();
    CheckSequence::focar(QXDBEdtBtnCD_INTERNAMENTO);
}

} // namespace corvalis
