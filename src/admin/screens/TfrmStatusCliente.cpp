/*
 * Switches a patient's active flag using a RecordBuffer over the CLIENTES table, keyed by
 * REGISTRO. Lookup results go to patientFound or patientNotFound. Both call SetaEstadoRegistro
 * with the typed code, and its result chooses between recordLoaded and the not-found path. The
 * check box writes "T" or "F" into FL_ATIVO only while the buffer is editing. The save requires
 * Edit state, asks PatientStatusChange for a refusal, confirms with the user and then calls
 * confirm. clear resets the buffer and controls after every save or cancel.
 */
#include "TfrmStatusCliente.h"

#include "PatientStatusChange.h"
#include "ScreenParts.h"
#include "data/RecordBuffer.h"
#include "services/BaseServices.h"
#include "services/OperacaoRecusada.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXLockup.h"
#include "ui/search/TfrmPesquisaClientesNovo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalis {

namespace {

const QString Registro = QStringLiteral("REGISTRO");
const QString Ativo = QStringLiteral("FL_ATIVO");

} // namespace

TfrmStatusCliente::TfrmStatusCliente(Session &session, QWidget *parent)
    : TfrmModeloMdiChild(session, parent)
    , m_registro(std::make_unique<RecordBuffer>(services().connection, PatientStatusChange::recordStatement(),
                                                QStringLiteral("CLIENTES"), QStringList {Registro}))
{
    setObjectName(QStringLiteral("frmStatusCliente"));
    setWindowTitle(QStringLiteral("Controle do status do cliente"));
    registerBuffers({m_registro.get()});

    auto *layout = new QVBoxLayout(this);
    auto *grade = new QGridLayout;
    grade->setHorizontalSpacing(8);
    grade->setVerticalSpacing(6);

    m_cliente = new TQXLockup(services().connection, PatientStatusChange::patientLookup(), this);
    m_cliente->setObjectName(QStringLiteral("QXLkpREGISTRO"));
    // The lookup's own messages are off; patientNotFound shows this screen's dialog instead.
    m_cliente->setMessagesEnabled(false);
    m_cliente->setSearchHandler([this] { searchPatient(); });
    auto *rotuloCliente = new QLabel(QStringLiteral("Cliente:"), this);
    rotuloCliente->setBuddy(m_cliente->codeEdit());
    grade->addWidget(rotuloCliente, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    grade->addWidget(m_cliente, 0, 1);

    m_ativo = new QCheckBox(QStringLiteral("Ativo"), this);
    m_ativo->setObjectName(QStringLiteral("chkFL_ATIVO"));
    grade->addWidget(m_ativo, 1, 1, Qt::AlignLeft);

    auto *rotuloStatus = new QLabel(QStringLiteral("Status:"), this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setFrameShadow(QFrame::Sunken);
    m_status->setMargin(4);
    // Minimum width fits the longest status text plus 40 pixels, so the label does not resize as
    // its text changes.
    m_status->setMinimumWidth(
        m_status->fontMetrics().horizontalAdvance(QStringLiteral("INATIVO - Este cliente está sendo desativado!"))
        + 40);
    QFont negrito = m_status->font();
    negrito.setBold(true);
    m_status->setFont(negrito);
    grade->addWidget(rotuloStatus, 2, 0, Qt::AlignRight | Qt::AlignVCenter);
    grade->addWidget(m_status, 2, 1);
    grade->setColumnStretch(1, 1);
    layout->addLayout(grade);
    layout->addStretch(1);

    m_gravar = ScreenParts::button(QStringLiteral("&Gravar"), "btnGravar", this);
    m_cancelar = ScreenParts::button(QStringLiteral("&Cancelar"), "btnCancelar", this);
    ScreenParts::buttonRow(layout, {m_gravar, m_cancelar});

    setTabOrder(m_cliente, m_ativo);
    setTabOrder(m_ativo, m_gravar);
    setTabOrder(m_gravar, m_cancelar);

    ErrorBoundary::connect(m_cliente, &TQXLockup::found, this, &TfrmStatusCliente::patientFound);
    ErrorBoundary::connect(m_cliente, &TQXLockup::notFound, this, &TfrmStatusCliente::patientNotFound);
    ErrorBoundary::connect(m_cliente, &TQXLockup::cleared, this, &TfrmStatusCliente::clear);
    ErrorBoundary::connect(m_ativo, &QCheckBox::clicked, this, &TfrmStatusCliente::chkAtivoClick);
    ErrorBoundary::connect(m_gravar, &QPushButton::clicked, this, &TfrmStatusCliente::btnGravarClick);
    ErrorBoundary::connect(m_cancelar, &QPushButton::clicked, this, &TfrmStatusCliente::btnCancelarClick);

    // Starts in the same state the screen returns to after a save or cancel.
    clear();
    focusFirstControl();
}

TfrmStatusCliente::~TfrmStatusCliente() = default;

void TfrmStatusCliente::clear()
{
    // Reopens the buffer on key 0 and appends, so its state is not Edit and btnGravarClick refuses
    // until a patient is found.
    m_registro->close();
    m_registro->open({0});
    m_registro->append();
    m_cliente->clear();
    m_ativo->setChecked(false);
    m_status->clear();
}

void TfrmStatusCliente::focusFirstControl()
{
    CheckSequence::focus(m_cliente->codeEdit());
}

void TfrmStatusCliente::patientFound()
{
    if (SetaEstadoRegistro(*m_registro, {m_cliente->intCode()}))
        recordLoaded();
    else
        patientNotFound();
}

void TfrmStatusCliente::patientNotFound()
{
    // The buffer is left appending a row of that code, which is never written.
    SetaEstadoRegistro(*m_registro, {m_cliente->intCode()});
    m_ativo->setChecked(false);
    m_status->clear();
    Dialogs::information(QStringLiteral("Cliente não localizado, verifique!"), {}, this);
    CheckSequence::focus(m_cliente->codeEdit());
}

void TfrmStatusCliente::recordLoaded()
{
    // Any trimmed value other than "F", including empty, counts as active. So "F " reads as
    // inactive and "" reads as active.
    const bool ativo = m_registro->value(Ativo).toString().trimmed() != u"F";
    m_ativo->setChecked(ativo);
    m_status->setText(ativo ? QStringLiteral("ATIVO  -  Este cliente encontra-se ativado!")
                            : QStringLiteral("INATIVO - Este cliente encontra-se desativado!"));
}

void TfrmStatusCliente::chkAtivoClick()
{
    const bool ativo = m_ativo->isChecked();
    // Only an edited row takes the new value. In any other state only the label changes.
    if (m_registro->isEditing())
        m_registro->setValue(Ativo, ativo ? QStringLiteral("T") : QStringLiteral("F"));
    m_status->setText(ativo ? QStringLiteral("ATIVO  -  Este cliente está sendo ativado!")
                            : QStringLiteral("INATIVO - Este cliente está sendo desativado!"));
}

void TfrmStatusCliente::searchPatient()
{
    TfrmPesquisaClientesNovo::Opcoes opcoes;
    // The search reports its result through m_cliente, the lookup it is given as alvoCliente.
    opcoes.alvoCliente = m_cliente;
    opcoes.filtro = TFiltroPesquisaCliente::Todos;
    opcoes.sexo = TSexoPesquisa::Todos;
    // Active and inactive patients alike: both can be switched here.
    opcoes.status = TStatusClientePesquisa::Todos;
    TfrmPesquisaClientesNovo::search(session(), this, opcoes);
    CheckSequence::focus(m_cliente->codeEdit());
}

void TfrmStatusCliente::btnGravarClick()
{
    // Both buttons stay busy until the save returns.
    ButtonsBusy busy({m_gravar, m_cancelar});
    // Only a patient's own row is ever written.
    if (m_registro->state() != RecordBuffer::State::Edit) {
        Dialogs::information(QStringLiteral("Cliente não localizado, verifique!"), {}, this);
        focusFirstControl();
        return;
    }
    // Key and flag are read once, so the values checked by refusal are the same ones passed to
    // confirm.
    const int registro = m_registro->value(Registro).toInt();
    const bool ativo = m_ativo->isChecked();
    PatientStatusChange change(services().connection);
    // refusal is checked before asking the user, but confirm can still throw if another
    // workstation changed things in between.
    if (const std::optional<Recusa> refusal = change.refusal(registro, ativo)) {
        Dialogs::recusa(*refusal, this);
        focusFirstControl();
        return;
    }
    if (!Dialogs::question(QStringLiteral("Tem certeza que deseja alterar o status do cliente?"), {}, this))
        return;
    try {
        change.confirm(registro, ativo);
    } catch (const OperacaoRecusada &refused) {
        // Admitted or declared dead on another workstation meanwhile.
        Dialogs::recusa(refused.recusa(), this);
        focusFirstControl();
        return;
    }
    // After a successful change the screen resets, ready for the next patient.
    clear();
    focusFirstControl();
}

void TfrmStatusCliente::btnCancelarClick()
{
    // Cancelling discards any unsaved change by reopening the empty buffer.
    clear();
    focusFirstControl();
}

} // namespace corvalis
