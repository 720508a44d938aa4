/*
 * Gives one patient a new medical-record number. The patient is picked in a TQXLockup by code or
 * through the search screen; its found signal loads the patient from MedicalRecordChange and
 * display fills the read-only fields and m_codigo. m_codigo is the shared state: it is non-zero
 * only for a found, active patient, and both saving and the focus-out check of the new number
 * depend on it. The new number is reformatted on every edit, checked against other holders when
 * the field is left, and written by confirm on "Gravar", after which the screen clears for the
 * next patient.
 */
#include "TfrmAlteraProntuarioCliente.h"

#include "ScreenParts.h"
#include "data/DocumentNumbers.h"
#include "db/TFrmConecta.h"
#include "services/MedicalRecordNumbers.h"
#include "services/OperacaoRecusada.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXLockup.h"
#include "ui/search/TfrmPesquisaClientesNovo.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvalis {

namespace {

// Read-only and never focused, so Tab moves only between the lookup, the new number and the
// buttons.
QLineEdit *somenteLeitura(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

} // namespace

TfrmAlteraProntuarioCliente::TfrmAlteraProntuarioCliente(Session &session, QWidget *parent)
    : TfrmModeloMdiChild(session, parent)
    , m_alteracao(session.conecta(), session.GetUserConnected())
{
    setObjectName(QStringLiteral("frmAlteraProntuarioCliente"));
    setWindowTitle(QStringLiteral("Altera prontuário do cliente"));
    auto *layout = new QVBoxLayout(this);
    auto *grade = new QGridLayout;
    int row = 0;
    const auto addRow = [&](const QString &rotulo, QWidget *editor) {
        auto *label = new QLabel(rotulo, this);
        label->setBuddy(editor);
        grade->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        grade->addWidget(editor, row, 1);
        ++row;
    };
    // The lookup queries the main connection with the patient lookup that MedicalRecordChange
    // defines, whose not-found message btnGravarClick also uses.
    m_cliente = new TQXLockup(session.conecta().SQLCnPrincipal(), MedicalRecordChange::patientLookup(), this);
    m_cliente->setObjectName(QStringLiteral("QXLkpREGISTRO"));
    m_cliente->setSearchHandler([this] { searchPatient(); });
    m_cliente->setSearchOnEmptyEnter(true);
    addRow(QStringLiteral("Cliente:"), m_cliente);
    m_atual = somenteLeitura("edtProntuarioAtual", this);
    addRow(QStringLiteral("Prontuário atual:"), m_atual);
    m_nascimento = somenteLeitura("edtNascimento", this);
    addRow(QStringLiteral("Dt. nasc.:"), m_nascimento);
    m_pai = somenteLeitura("edtPai", this);
    addRow(QStringLiteral("Pai:"), m_pai);
    m_mae = somenteLeitura("edtMae", this);
    addRow(QStringLiteral("Mãe:"), m_mae);
    m_documento = somenteLeitura("edtDocumento", this);
    addRow(QStringLiteral("Documento:"), m_documento);
    m_cpf = somenteLeitura("edtCpf", this);
    addRow(QStringLiteral("CPF:"), m_cpf);
    m_novo = new QLineEdit(this);
    m_novo->setObjectName(QStringLiteral("edtProntuarioNovo"));
    m_novo->installEventFilter(this);
    addRow(QStringLiteral("Prontuário novo:"), m_novo);
    grade->setColumnStretch(1, 1);
    layout->addLayout(grade);
    layout->addStretch(1);

    m_gravar = ScreenParts::button(QStringLiteral("&Gravar"), "btnGravar", this);
    m_cancelar = ScreenParts::button(QStringLiteral("&Cancelar"), "btnCancelar", this);
    ScreenParts::buttonRow(layout, {m_gravar, m_cancelar});
    setTabOrder(m_cliente, m_novo);
    setTabOrder(m_novo, m_gravar);
    setTabOrder(m_gravar, m_cancelar);

    ErrorBoundary::connect(m_cliente, &TQXLockup::found, this, &TfrmAlteraProntuarioCliente::patientFound);
    // Not found, inactive and cleared all blank the fields and reset m_codigo to 0, so "Gravar"
    // then refuses.
    ErrorBoundary::connect(m_cliente, &TQXLockup::notFound, this, [this] { display({}); });
    ErrorBoundary::connect(m_cliente, &TQXLockup::inactive, this, [this] { display({}); });
    ErrorBoundary::connect(m_cliente, &TQXLockup::cleared, this, [this] { display({}); });
    ErrorBoundary::connect(m_novo, &QLineEdit::textEdited, this, &TfrmAlteraProntuarioCliente::newChanged);
    ErrorBoundary::connect(m_gravar, &QPushButton::clicked, this, &TfrmAlteraProntuarioCliente::btnGravarClick);
    ErrorBoundary::connect(m_cancelar, &QPushButton::clicked, this, &TfrmAlteraProntuarioCliente::btnCancelarClick);
    // Starts empty with focus on the patient code.
    clear();
}

void TfrmAlteraProntuarioCliente::clear()
{
    m_cliente->clear();
    display({});
    CheckSequence::focus(m_cliente->codeEdit());
}

void TfrmAlteraProntuarioCliente::display(const MedicalRecordChange::Patient &patient)
{
    // Example: a found but inactive patient still has its data shown, yet m_codigo becomes 0, so
    // it cannot be saved and leaving the new number checks nothing.
    m_codigo = patient.found && patient.active ? patient.code : 0;
    m_atual->setText(patient.number);
    m_nascimento->setText(patient.birth.isValid() ? patient.birth.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    m_pai->setText(patient.father);
    m_mae->setText(patient.mother);
    m_documento->setText(patient.document);
    m_cpf->setText(patient.cpf.isEmpty() ? QString() : DocumentNumbers::formatCpf(patient.cpf));
    // The new number starts as the formatted empty value, not as blank text.
    m_novo->setText(MedicalRecordNumbers::FormataNR_PRONTUARIO(QString()));
}

void TfrmAlteraProntuarioCliente::patientFound()
{
    // A lookup that found a record that is not active is treated like no patient.
    if (!m_cliente->ActiveRecord()) {
        display({});
        return;
    }
    display(m_alteracao.patient(m_cliente->intCode()));
}

void TfrmAlteraProntuarioCliente::searchPatient()
{
    TfrmPesquisaClientesNovo::Opcoes opcoes;
    opcoes.alvoCliente = m_cliente;
    // The search lists active patients only and writes the choice back into m_cliente.
    opcoes.status = TStatusClientePesquisa::Ativos;
    TfrmPesquisaClientesNovo::search(session(), this, opcoes);
}

void TfrmAlteraProntuarioCliente::newChanged()
{
    // Guards against re-entry while the field is rewritten below.
    if (m_formatando)
        return;
    // Typed as on a calculator: the digits move left within the format.
    m_formatando = true;
    m_novo->setText(MedicalRecordNumbers::FormataNR_PRONTUARIO(m_novo->text()));
    // The cursor goes to the end so the next digit is added there.
    m_novo->end(false);
    m_formatando = false;
}

bool TfrmAlteraProntuarioCliente::checkNew()
{
    // The selected patient's code is passed along with the typed number; any patient returned as
    // found is reported through heldBy.
    const MedicalRecordChange::Patient outro = m_alteracao.holder(m_novo->text(), m_codigo);
    if (!outro.found)
        return true;
    Dialogs::warning(MedicalRecordChange::heldBy(outro), {}, this);
    CheckSequence::focus(m_novo);
    return false;
}

void TfrmAlteraProntuarioCliente::btnGravarClick()
{
    ButtonsBusy busy({m_gravar});
    // Without a found, active patient nothing is sent; the lookup's own not-found message is
    // shown.
    if (m_codigo <= 0) {
        Dialogs::warning(MedicalRecordChange::patientLookup().notFoundMessage, {}, this);
        CheckSequence::focus(m_cliente->codeEdit());
        return;
    }
    try {
        // A refusal from confirm leaves the screen filled so the clerk can correct it; any other
        // exception leaves this method without clearing.
        m_alteracao.confirm(m_codigo, m_novo->text());
    } catch (const OperacaoRecusada &recusada) {
        Dialogs::recusa(recusada.recusa(), this);
        // A refusal about the patient sends focus to the patient code, any other to the new
        // number.
        CheckSequence::focus(recusada.recusa().campo == Recusa::Campo::Cliente ? m_cliente->codeEdit() : m_novo);
        return;
    }
    // Cleared only after confirm returned, ready for the next patient.
    clear();
}

void TfrmAlteraProntuarioCliente::btnCancelarClick()
{
    clear();
}

bool TfrmAlteraProntuarioCliente::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the new number checks it, unless the clerk is on the way out.
    if (watched == m_novo && event->type() == QEvent::FocusOut && m_codigo > 0) {
        // By the time FocusOut arrives, focusWidget names the widget taking focus; a move to
        // another window gives null, which still runs the check.
        QWidget *destino = QApplication::focusWidget();
        if (destino != m_cancelar && destino != m_cliente->codeEdit() && destino != m_cliente->searchButton())
            checkNew();
    }
    // The event is never consumed, so a failed check does not stop focus from leaving; checkNew
    // moves it back itself.
    return TfrmModeloMdiChild::eventFilter(watched, event);
}

} // namespace corvalis
