/*
 * Adds an "Ação:" radio pair to the patient register. The pair is seeded from a per-user setting
 * and is locked to Cadastro for patients whose status is Internado, Falecido or Inativo. A save
 * clears m_prosseguir and runs the base save; afterSave sets the flag again, and a cancel clears
 * it. Only when the flag is set and Internamento was chosen does proceed check admission
 * eligibility. If the patient is eligible, it opens the admission screen as a separate modal
 * window.
 */
#include "TfrmCadClientesInternacao.h"

#include "AdmissionEligibility.h"
#include "TfrmInternaPaciente.h"
#include "definitions/StatusCliente.h"
#include "services/BaseServices.h"
#include "services/Session.h"
#include "services/SystemSettings.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ModalWindow.h"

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
    addPanel(m_acao);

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
    // Read per connected user. Any stored value other than Internamento (1) selects Cadastro.
    setChosenAction(services().config.number(SystemSettings::PatientRegisterAction, usuario));
    applyStatus();
}

int TfrmCadClientesInternacao::chosenAction() const
{
    return m_internamento->isChecked() ? Internamento : Cadastro;
}

void TfrmCadClientesInternacao::setChosenAction(int acao)
{
    if (acao == Internamento)
        m_internamento->setChecked(true);
    else
        m_cadastro->setChecked(true);
}

// Called after each record load and each new record, so that the lock always follows the status of
// the record on screen.
void TfrmCadClientesInternacao::applyStatus()
{
    switch (getStatusCliente()) {
    case StatusCliente::Internado:
    case StatusCliente::Falecido:
    case StatusCliente::Inativo:
        setChosenAction(Cadastro);
        m_acao->setEnabled(false);
        break;
    default:
        m_acao->setEnabled(true);
        break;
    }
}

void TfrmCadClientesInternacao::recordLoaded()
{
    TfrmCadClientes::recordLoaded();
    // m_acao stays null until this class's constructor builds the group; a hook that runs before
    // then skips the status rule.
    if (m_acao)
        applyStatus();
}

void TfrmCadClientesInternacao::newRecordPrepared()
{
    TfrmCadClientes::newRecordPrepared();
    if (m_acao)
        applyStatus();
}

void TfrmCadClientesInternacao::afterSave()
{
    TfrmCadClientes::afterSave();
    m_prosseguir = true;
}

void TfrmCadClientesInternacao::btnCancelarClick()
{
    TfrmCadClientes::btnCancelarClick();
    m_prosseguir = false;
}

void TfrmCadClientesInternacao::btnGravarClick()
{
    // Read before the base save runs, so the action used is the one shown when the clerk clicked.
    const int acaoEscolhida = chosenAction();
    m_prosseguir = false;
    TfrmCadClientes::btnGravarClick();
    QApplication::processEvents();
    // m_prosseguir is true only if afterSave ran during the save or during the events processed
    // just before. A failed save or a cancel leaves it false.
    if (!m_prosseguir)
        return;
    // The record just written: a new patient's code is drawn as it is saved.
    proceed(store().lastSavedKey().value(0).toInt(), acaoEscolhida);
}

void TfrmCadClientesInternacao::proceed(int cdPaciente, int acaoEscolhida)
{
    // Clears the flag first, so a later call does not act on an earlier save.
    m_prosseguir = false;
    if (acaoEscolhida != Internamento || cdPaciente <= 0)
        return;
    const AdmissionEligibility::Answer eligibility
        = AdmissionEligibility(services().connection).check(cdPaciente, true);
    if (eligibility.refused()) {
        Dialogs::warning(eligibility.message(), {}, this);
        return;
    }
    // A recent discharge asks first, with "No" as the default answer. "Yes" opens the admission.
    // "No" reloads the patient by code and switches to Cadastro, with the save button focused.
    if (eligibility.verdict == AdmissionEligibility::Verdict::RecentDischarge) {
        if (Dialogs::question(eligibility.recentDischargeQuestion(), AdmissionEligibility::RecentDischargeTitle, this,
                              Dialogs::Answer::No, Dialogs::Icon::Question)) {
            openAdmission(cdPaciente);
            return;
        }
        // Back to the patient, for a return of the discharge instead.
        setValue(QStringLiteral("REGISTRO"), cdPaciente);
        codeExit();
        setChosenAction(Cadastro);
        CheckSequence::focus(btnGravar());
        return;
    }
    openAdmission(cdPaciente);
}

void TfrmCadClientesInternacao::openAdmission(int cdPaciente)
{
    // WA_DeleteOnClose is turned off so the screen outlives exec and is deleted here. If something
    // else has already freed it, the QPointer becomes null and the delete does nothing.
    // m_encaminhado is set before exec, so it is set even if the admission is abandoned.
    QPointer<TfrmInternaPaciente> tela = new TfrmInternaPaciente(session(), this);
    // An ordinary window of its own over the desktop, not a child of the
    // main window; freed here when it closes.
    tela->setAttribute(Qt::WA_DeleteOnClose, false);
    tela->setWindowFlags(Qt::Window);
    tela->adjustSize();
    ModalWindow::centre(tela, this);
    tela->SetPaciente(cdPaciente);
    m_encaminhado = cdPaciente;
    ModalWindow::exec(tela);
    delete tela.data();
}

} // namespace corvalis
