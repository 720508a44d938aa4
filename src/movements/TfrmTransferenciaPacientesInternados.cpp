#include "TfrmTransferenciaPacientesInternados.h"

#include "ScreenFields.h"

#include "AdmissionPatientPanel.h"
#include "RecusaNaTela.h"
#include "RoomBedFields.h"
#include "TQXLockupInternacao.h"
#include "TransferPatient.h"
#include "db/TFrmConecta.h"
#include "definitions/CadastroDefinicoes.h"
#include "services/OperacaoRecusada.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/controls/TQXLockup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalis {

TfrmTransferenciaPacientesInternados::TfrmTransferenciaPacientesInternados(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
{
    setObjectName(QStringLiteral("frmTransferenciaPacientesInternados"));
    setWindowTitle(QStringLiteral("Transferêrencias de clientes - Geração do histórico da internação"));
    montarTela();
    limparTela();
    CheckSequence::focar(m_cliente->internacao());
}

void TfrmTransferenciaPacientesInternados::montarTela()
{
    Connection &c = session().conecta().SQLCnPrincipal();
    auto *layout = new QVBoxLayout(this);
    auto *banner
        = new QLabel(QStringLiteral("A transferência deve ser utilizada para registrar as movimentações feitas "
                                    "pelo cliente no hospital - Gera o Histórico da Internação"),
                     this);
    banner->setObjectName(QStringLiteral("lblBanner"));
    banner->setWordWrap(true);
    QFont bold = banner->font();
    bold.setBold(true);
    banner->setFont(bold);
    layout->addWidget(banner);

    m_cliente = new AdmissionPatientPanel(session(), this);
    layout->addWidget(m_cliente);

    auto *internamento = new QGroupBox(QStringLiteral("Internação"), this);
    internamento->setObjectName(QStringLiteral("gbInternacao"));
    auto *grid = new QGridLayout(internamento);
    const auto lookup = [&](const LookupDefinition &definition, const char *name) {
        auto *l = new TQXLockup(c, definition, internamento);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    QXLkpCD_CONVENIO = lookup(CadastroDefinicoes::lookupConvenio(), "QXLkpCD_CONVENIO");
    QXLkpCD_ESPECIALIDADE = lookup(CadastroDefinicoes::lookupEspecialidade(), "QXLkpCD_ESPECIALIDADE");
    QXLkpCD_MEDICO = lookup(CadastroDefinicoes::lookupMedico(), "QXLkpCD_MEDICO");
    QXLkpCD_SETOR = lookup(CadastroDefinicoes::lookupSetor(), "QXLkpCD_SETOR");
    m_leito = new RoomBedFields(session(), this);
    m_leito->fillSector(QXLkpCD_SETOR);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Convênio:"), internamento), row, 0);
    grid->addWidget(QXLkpCD_CONVENIO, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Especialidade:"), internamento), row, 0);
    grid->addWidget(QXLkpCD_ESPECIALIDADE, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Médico:"), internamento), row, 0);
    grid->addWidget(QXLkpCD_MEDICO, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Setor:"), internamento), row, 0);
    grid->addWidget(QXLkpCD_SETOR, row++, 1);
    grid->addWidget(m_leito, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addWidget(internamento);
    layout->addStretch();

    layout->addLayout(ScreenFields::botoes(this, btnConfirmar, btnCancelar));

    TQXLockupInternacao *internacao = m_cliente->internacao();
    connect(internacao, &TQXLockup::encontrado, this, [this] { carregar(); });
    connect(internacao, &TQXLockup::naoEncontrado, this, [this] { carregar(); });
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
}

void TfrmTransferenciaPacientesInternados::limparTela()
{
    m_cliente->internacao()->clear();
    m_cliente->limpar();
    for (TQXLockup *lookup : {QXLkpCD_CONVENIO, QXLkpCD_ESPECIALIDADE, QXLkpCD_MEDICO, QXLkpCD_SETOR})
        lookup->clear();
    m_leito->limpar();
}

void TfrmTransferenciaPacientesInternados::QXDBEdtBtnCD_INTERNAMENTOExit()
{
    // Looking the code up loads the admission (see the field's signals).
    m_cliente->internacao()->FindRecord();
}

void TfrmTransferenciaPacientesInternados::carregar()
{
    const int codigo = m_cliente->codigo();
    if (codigo < 1)
        return;
    // A code that names nothing stays in the field over a blank admission.
    m_cliente->limpar();
    for (TQXLockup *lookup : {QXLkpCD_CONVENIO, QXLkpCD_ESPECIALIDADE, QXLkpCD_MEDICO, QXLkpCD_SETOR})
        lookup->clear();
    m_leito->limpar();
    if (const auto recusa
        = TransferPatient(session().conecta().SQLCnPrincipal(), session().GetUserConnected()).carregar(codigo)) {
        RecusaNaTela::mostrar(*recusa, this, campo(recusa->campo));
        return;
    }
    m_cliente->mostrar();
    m_cliente->mostrarCodigos({{QXLkpCD_CONVENIO, "CD_CONVENIO"},
                               {QXLkpCD_ESPECIALIDADE, "CD_ESPECIALIDADE"},
                               {QXLkpCD_MEDICO, "CD_MEDICO"},
                               {QXLkpCD_SETOR, "CD_SETOR"}});
    m_leito->mostrar(*m_cliente);
}

PedidoTransferencia TfrmTransferenciaPacientesInternados::pedido() const
{
    PedidoTransferencia p;
    p.internacao = m_cliente->codigo();
    p.convenio = QXLkpCD_CONVENIO->codigoInt();
    p.especialidade = QXLkpCD_ESPECIALIDADE->codigoInt();
    p.medico = QXLkpCD_MEDICO->codigoInt();
    p.setor = QXLkpCD_SETOR->codigoInt();
    p.quarto = m_leito->quarto();
    p.leito = m_leito->leito();
    return p;
}

QWidget *TfrmTransferenciaPacientesInternados::campo(Recusa::Campo campo) const
{
    switch (campo) {
    case Recusa::Campo::Internacao:
        return m_cliente->internacao();
    case Recusa::Campo::Convenio:
        return QXLkpCD_CONVENIO;
    case Recusa::Campo::Especialidade:
        return QXLkpCD_ESPECIALIDADE;
    case Recusa::Campo::Medico:
        return QXLkpCD_MEDICO;
    case Recusa::Campo::Setor:
        return QXLkpCD_SETOR;
    case Recusa::Campo::Quarto:
    case Recusa::Campo::Leito:
        // The bed comes from the room's search.
        return m_leito->campoQuarto();
    default:
        return nullptr;
    }
}

void TfrmTransferenciaPacientesInternados::btnConfirmarClick()
{
    confirmar();
}

void TfrmTransferenciaPacientesInternados::confirmar()
{
    ButtonsBusy busy({btnConfirmar, btnCancelar});
    TransferPatient transferencia(session().conecta().SQLCnPrincipal(), session().GetUserConnected());
    const PedidoTransferencia p = pedido();
    if (const auto recusa = transferencia.validar(p, QDateTime::currentDateTime())) {
        RecusaNaTela::mostrar(*recusa, this, campo(recusa->campo));
        return;
    }
    if (!ScreenFields::codigosCadastrados({QXLkpCD_CONVENIO, QXLkpCD_ESPECIALIDADE, QXLkpCD_MEDICO, QXLkpCD_SETOR},
                                          this))
        return;
    try {
        // Checked again, and dated, at the moment it is written.
        transferencia.confirmar(p);
    } catch (const OperacaoRecusada &recusada) {
        RecusaNaTela::mostrar(recusada.recusa(), this, campo(recusada.recusa().campo));
        return;
    }
    Dialogs::information(TransferPatient::MensagemSucesso, {}, this);
    limparTela();
    CheckSequence::focar(m_cliente->internacao());
}

void TfrmTransferenciaPacientesInternados::btnCancelarClick()
{
    bool sim = false;
    {
        ButtonsBusy busy({btnCancelar});
        sim = Dialogs::question(TransferPatient::PerguntaCancelar, {}, this);
    }
    if (sim) {
        limparTela();
        CheckSequence::focar(m_cliente->internacao());
    }
}

} // namespace corvalis
