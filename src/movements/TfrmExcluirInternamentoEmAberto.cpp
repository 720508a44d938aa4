/*
 * Cancels an open admission. The clerk enters the admission code in the patient panel; its found
 * and not-found signals both run load, which fills the details and shows any refusal
 * CancelOpenAdmission reports for that code. Confirmar runs the validation and then, after a
 * question that defaults to No, the cancellation through confirmStep. On success it reports and
 * returns to an empty screen. prepare is the single way back to the start: on construction, after
 * a cancellation, and when the clerk abandons the screen.
 */
#include "TfrmExcluirInternamentoEmAberto.h"

#include "ScreenFields.h"

#include "AdmissionLookup.h"
#include "AdmissionPatientPanel.h"
#include "CancelOpenAdmission.h"
#include "db/TFrmConecta.h"
#include "services/DateTimeText.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalis {

using ScreenFields::lineEdit;

TfrmExcluirInternamentoEmAberto::TfrmExcluirInternamentoEmAberto(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
{
    setObjectName(QStringLiteral("frmExcluirInternamentoEmAberto"));
    setWindowTitle(QStringLiteral("Cancelamento de internamentos em aberto"));
    buildScreen();
    // Refusals about the admission point at the panel's admission lookup.
    setFieldMap({{Recusa::Campo::Internacao, m_cliente->admission()}});
    prepare();
}

void TfrmExcluirInternamentoEmAberto::buildScreen()
{
    auto *layout = new QVBoxLayout(this);
    auto *banner = new QLabel(QStringLiteral("Cancelamento de internamentos que ainda não foram concluídas."), this);
    banner->setObjectName(QStringLiteral("lblBanner"));
    QFont bold = banner->font();
    bold.setBold(true);
    banner->setFont(bold);
    layout->addWidget(banner);

    m_cliente = new AdmissionPatientPanel(session(), this);
    layout->addWidget(m_cliente);

    auto *internamento = new QGroupBox(QStringLiteral("Internação"), this);
    internamento->setObjectName(QStringLiteral("gbInternacao"));
    edtConvenio = lineEdit(internamento, "edtConvenio");
    edtEspecialidade = lineEdit(internamento, "edtEspecialidade");
    edtSetor = lineEdit(internamento, "edtSetor");
    edtQuarto = lineEdit(internamento, "edtQuarto");
    edtLeito = lineEdit(internamento, "edtLeito");
    edtTipoQuarto = lineEdit(internamento, "edtTipoQuarto");
    edtMedico = lineEdit(internamento, "edtMedico");
    edtDtInternacao = lineEdit(internamento, "edtDtInternacao");
    qxEdtDescQuarto = lineEdit(internamento, "qxEdtDescQuarto");
    qxEdtDescLeito = lineEdit(internamento, "qxEdtDescLeito");
    auto *grid = new QGridLayout(internamento);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Convênio:"), internamento), row, 0);
    grid->addWidget(edtConvenio, row++, 1, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Especialidade:"), internamento), row, 0);
    grid->addWidget(edtEspecialidade, row++, 1, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Setor:"), internamento), row, 0);
    grid->addWidget(edtSetor, row++, 1, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Quarto:"), internamento), row, 0);
    grid->addWidget(edtQuarto, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Leito:"), internamento), row, 2);
    grid->addWidget(edtLeito, row, 3);
    grid->addWidget(new QLabel(QStringLiteral("Tipo quarto:"), internamento), row, 4);
    grid->addWidget(edtTipoQuarto, row++, 5);
    grid->addWidget(new QLabel(QStringLiteral("Médico:"), internamento), row, 0);
    grid->addWidget(edtMedico, row++, 1, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Dt. Internação:"), internamento), row, 0);
    grid->addWidget(edtDtInternacao, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Descrição do Quarto:"), internamento), row, 0);
    grid->addWidget(qxEdtDescQuarto, row, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Descrição do Leito:"), internamento), row, 3);
    grid->addWidget(qxEdtDescLeito, row++, 4, 1, 2);
    grid->setColumnStretch(5, 1);
    layout->addWidget(internamento);
    layout->addStretch();

    layout->addLayout(ScreenFields::buttons(this, btnConfirmar, btnCancelar, QStringLiteral("Confirmar cancelamento"),
                                            QStringLiteral("Cancelar")));

    // Both outcomes run load. It displays details only when the lookup found the admission, but it
    // always asks CancelOpenAdmission about the code.
    ErrorBoundary::connect(m_cliente->admission(), &TQXLockup::found, this, [this] { load(); });
    ErrorBoundary::connect(m_cliente->admission(), &TQXLockup::notFound, this, [this] { load(); });
    ErrorBoundary::connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    ErrorBoundary::connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
}

void TfrmExcluirInternamentoEmAberto::prepare()
{
    // The code is cleared before the details, and focus is put on it ready for the next admission.
    m_cliente->admission()->clear();
    clearDetails();
    CheckSequence::focus(m_cliente->admission());
}

void TfrmExcluirInternamentoEmAberto::clearDetails()
{
    // Clears the panel and the detail edits but not the admission code, which prepare clears on
    // its own.
    m_cliente->clear();
    for (QLineEdit *edit : {edtConvenio, edtEspecialidade, edtMedico, edtSetor, edtQuarto, edtLeito, edtTipoQuarto,
                            edtDtInternacao, qxEdtDescQuarto, qxEdtDescLeito})
        edit->clear();
}

void TfrmExcluirInternamentoEmAberto::QXDBEdtBtnCD_INTERNAMENTOExit()
{
    // Looking the code up loads the admission (see the field's signals).
    m_cliente->admission()->FindRecord();
}

void TfrmExcluirInternamentoEmAberto::load()
{
    const int codigo = m_cliente->code();
    // A code of 0 or below returns before anything is cleared, so the previous details stay on
    // screen.
    if (codigo <= 0)
        return;
    clearDetails();
    // Details are shown only for a found admission. The refusal check still runs for a code that
    // was not found, so its message reaches the clerk either way.
    if (m_cliente->admission()->isFound())
        display();
    // load returns an optional refusal; when it is empty, nothing is shown.
    const auto recusa = CancelOpenAdmission(session().conecta(), session().GetUserConnected()).load(codigo);
    if (recusa)
        showRefusal(*recusa);
}

void TfrmExcluirInternamentoEmAberto::display()
{
    m_cliente->display();
    // Reads a column of the panel's current row as text. The admission date is read separately as
    // a date-time so it can be formatted.
    const auto text = [this](const char *coluna) { return m_cliente->detail(QString::fromLatin1(coluna)).toString(); };
    edtConvenio->setText(text("NM_CONVENIO"));
    edtEspecialidade->setText(text("NM_ESPECIALIDADE"));
    edtMedico->setText(text("NM_MEDICO"));
    edtSetor->setText(text("NM_SETOR"));
    edtQuarto->setText(text("CD_QUARTO"));
    edtLeito->setText(text("LEITO"));
    edtTipoQuarto->setText(text("NM_TIPO_APOSENTO"));
    edtDtInternacao->setText(
        DateTimeText::formatDateTime(m_cliente->detail(QStringLiteral("DT_INTERNACAO")).toDateTime()));
    qxEdtDescQuarto->setText(text("NM_QUARTO"));
    qxEdtDescLeito->setText(text("NM_LEITO"));
}

void TfrmExcluirInternamentoEmAberto::btnConfirmarClick()
{
    CancelOpenAdmission cancelamento(session().conecta(), session().GetUserConnected());
    // The code is read once, so the validation and the cancellation use the same value.
    const int codigo = m_cliente->code();
    const auto confirm = [&] {
        // The question defaults to No. Declining returns false before anything is cancelled.
        if (!Dialogs::question(CancelOpenAdmission::Pergunta, {}, this, Dialogs::Answer::No))
            return false;
        cancelamento.confirm(codigo);
        return true;
    };
    if (!confirmStep(
            {btnConfirmar}, [&] { return cancelamento.validate(codigo); }, confirm))
        return;
    // The success message appears only when confirmStep reports done. The screen then goes back to
    // empty.
    Dialogs::information(CancelOpenAdmission::MensagemSucesso, {}, this);
    prepare();
}

void TfrmExcluirInternamentoEmAberto::btnCancelarClick()
{
    bool sim = false;
    {
        // The busy guard holds the button only while the question is open. Yes empties the screen;
        // No leaves it as it is.
        ButtonsBusy busy({btnCancelar});
        sim = Dialogs::question(CancelOpenAdmission::PerguntaAbandonar, {}, this);
    }
    if (sim)
        prepare();
}

} // namespace corvalis
