#include "TfrmCadClientesInternacao.h"

#include "AdmissionStatus.h"
#include "TfrmInternaPaciente.h"
#include "definitions/StatusCliente.h"
#include "services/BaseServices.h"
#include "services/Session.h"
#include "services/SystemSettings.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace corvalis {

TfrmCadClientesInternacao::TfrmCadClientesInternacao(Session &session, QWidget *parent)
    : TfrmCadClientes(session, parent)
{
    setObjectName(QStringLiteral("frmCadClientesInternacao"));

    m_acao = new QGroupBox(QStringLiteral("Ação:"), this);
    m_acao->setObjectName(QStringLiteral("rgAcao"));
    auto *layout = new QHBoxLayout(m_acao);
    m_cadastro = new QRadioButton(QStringLiteral("Cadastro"), m_acao);
    m_cadastro->setObjectName(QStringLiteral("rbCadastro"));
    m_internamento = new QRadioButton(QStringLiteral("Internamento"), m_acao);
    m_internamento->setObjectName(QStringLiteral("rbInternamento"));
    layout->addWidget(m_cadastro);
    layout->addWidget(m_internamento);
    layout->addStretch(1);
    adicionarPainel(m_acao);

    // The choice comes after the fields and before the buttons.
    QWidget *anterior = btnGravar()->previousInFocusChain();
    while (anterior && anterior != btnGravar()
           && (!(anterior->focusPolicy() & Qt::TabFocus) || anterior->focusProxy() || anterior == m_cadastro
               || anterior == m_internamento))
        anterior = anterior->previousInFocusChain();
    if (anterior && anterior != btnGravar())
        setTabOrder(anterior, m_cadastro);
    setTabOrder(m_cadastro, m_internamento);
    setTabOrder(m_internamento, btnGravar());

    // What the menu entry that opened the register asked for, per user.
    const QString usuario = QString::number(session.GetUserConnected());
    setAcao(services().config.number(SystemSettings::PatientRegisterAction, usuario));
    aplicarStatus();
}

int TfrmCadClientesInternacao::acao() const
{
    return m_internamento->isChecked() ? Internamento : Cadastro;
}

void TfrmCadClientesInternacao::setAcao(int acao)
{
    if (acao == Internamento)
        m_internamento->setChecked(true);
    else
        m_cadastro->setChecked(true);
}

void TfrmCadClientesInternacao::aplicarStatus()
{
    switch (getStatusCliente()) {
    case StatusCliente::Internado:
    case StatusCliente::Falecido:
    case StatusCliente::Inativo:
        setAcao(Cadastro);
        m_acao->setEnabled(false);
        break;
    default:
        m_acao->setEnabled(true);
        break;
    }
}

void TfrmCadClientesInternacao::registroEmEdicao()
{
    TfrmCadClientes::registroEmEdicao();
    if (m_acao)
        aplicarStatus();
}

void TfrmCadClientesInternacao::registroNovo()
{
    TfrmCadClientes::registroNovo();
    if (m_acao)
        aplicarStatus();
}

void TfrmCadClientesInternacao::aposGravar()
{
    TfrmCadClientes::aposGravar();
    m_prosseguir = true;
}

void TfrmCadClientesInternacao::btnCancelarClick()
{
    TfrmCadClientes::btnCancelarClick();
    m_prosseguir = false;
}

void TfrmCadClientesInternacao::btnGravarClick()
{
    const int acaoEscolhida = acao();
    m_prosseguir = false;
    TfrmCadClientes::btnGravarClick();
    QApplication::processEvents();
    if (!m_prosseguir)
        return;
    // The record just written: a new patient's code is drawn as it is saved.
    prosseguir(store().lastSavedKey().value(0).toInt(), acaoEscolhida);
}

void TfrmCadClientesInternacao::prosseguir(int cdPaciente, int acaoEscolhida)
{
    m_prosseguir = false;
    if (acaoEscolhida != Internamento || cdPaciente <= 0)
        return;
    AdmissionStatus status(services().connection);
    switch (status.GetStatusPacienteComLimiteRetorno(cdPaciente)) {
    case TStatusPaciente::Liberado:
        abrirInternacao(cdPaciente);
        return;
    case TStatusPaciente::Internado:
        Dialogs::warning(QStringLiteral("Este cliente já encontra-se internado, por favor verifique!"), {}, this);
        return;
    case TStatusPaciente::Falecido:
        if (services().config.flag(SystemSettings::AdmitDeceasedPatients))
            abrirInternacao(cdPaciente);
        else
            Dialogs::warning(QStringLiteral("Este cliente possui registro de falecimento, por favor verifique!"), {},
                             this);
        return;
    case TStatusPaciente::RetornoRecente: {
        const int dias = status.GetQtDiasUltimaInternacaoPaciente(cdPaciente, QDate::currentDate());
        const int limite = services().cadastros.GetQTDiasLimiteRetornoInternacao();
        const QString texto = QStringLiteral("Este paciente possui uma alta há %1 dia(s).\r\n"
                                             "\r\n"
                                             "O tempo limite para internamentos é de %2 dia(s).\r\n"
                                             "\r\n"
                                             "O sistema sugere um retorno de alta.\r\n"
                                             "%3\r\n"
                                             "Tem certeza que é uma nova internação?")
                                  .arg(dias)
                                  .arg(limite)
                                  .arg(QString(39, u'_'));
        if (Dialogs::question(texto, QStringLiteral("Paciente com alta dentro do limite!"), this, Dialogs::Answer::No,
                              Dialogs::Icon::Question)) {
            abrirInternacao(cdPaciente);
            return;
        }
        // Back to the patient, for a return of the discharge instead.
        setValor(QStringLiteral("REGISTRO"), cdPaciente);
        codigoExit();
        setAcao(Cadastro);
        CheckSequence::focar(btnGravar());
        return;
    }
    }
}

void TfrmCadClientesInternacao::abrirInternacao(int cdPaciente)
{
    QPointer<TfrmInternaPaciente> tela = new TfrmInternaPaciente(session(), this);
    // An ordinary window of its own over the desktop, not a child of the
    // main window; freed here when it closes.
    tela->setAttribute(Qt::WA_DeleteOnClose, false);
    tela->setWindowFlags(Qt::Window);
    tela->setWindowModality(Qt::ApplicationModal);
    tela->adjustSize();
    if (const QScreen *tela0 = screen() ? screen() : QGuiApplication::primaryScreen())
        tela->move(tela0->availableGeometry().center() - tela->rect().center());
    tela->SetPaciente(cdPaciente);
    m_encaminhado = cdPaciente;
    tela->show();
    while (tela && tela->isVisible())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    delete tela.data();
}

} // namespace corvalis
