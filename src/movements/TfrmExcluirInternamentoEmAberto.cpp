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

using ScreenFields::caixa;

TfrmExcluirInternamentoEmAberto::TfrmExcluirInternamentoEmAberto(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
{
    setObjectName(QStringLiteral("frmExcluirInternamentoEmAberto"));
    setWindowTitle(QStringLiteral("Cancelamento de internamentos em aberto"));
    montarTela();
    setFieldMap({{Recusa::Campo::Internacao, m_cliente->internacao()}});
    preparar();
}

void TfrmExcluirInternamentoEmAberto::montarTela()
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
    edtConvenio = caixa(internamento, "edtConvenio");
    edtEspecialidade = caixa(internamento, "edtEspecialidade");
    edtSetor = caixa(internamento, "edtSetor");
    edtQuarto = caixa(internamento, "edtQuarto");
    edtLeito = caixa(internamento, "edtLeito");
    edtTipoQuarto = caixa(internamento, "edtTipoQuarto");
    edtMedico = caixa(internamento, "edtMedico");
    edtDtInternacao = caixa(internamento, "edtDtInternacao");
    qxEdtDescQuarto = caixa(internamento, "qxEdtDescQuarto");
    qxEdtDescLeito = caixa(internamento, "qxEdtDescLeito");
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

    layout->addLayout(ScreenFields::botoes(this, btnConfirmar, btnCancelar, QStringLiteral("Confirmar cancelamento"),
                                           QStringLiteral("Cancelar")));

    ErrorBoundary::connect(m_cliente->internacao(), &TQXLockup::encontrado, this, [this] { carregar(); });
    ErrorBoundary::connect(m_cliente->internacao(), &TQXLockup::naoEncontrado, this, [this] { carregar(); });
    ErrorBoundary::connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    ErrorBoundary::connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
}

void TfrmExcluirInternamentoEmAberto::preparar()
{
    m_cliente->internacao()->clear();
    limparDetalhes();
    CheckSequence::focar(m_cliente->internacao());
}

void TfrmExcluirInternamentoEmAberto::limparDetalhes()
{
    m_cliente->limpar();
    for (QLineEdit *edit : {edtConvenio, edtEspecialidade, edtMedico, edtSetor, edtQuarto, edtLeito, edtTipoQuarto,
                            edtDtInternacao, qxEdtDescQuarto, qxEdtDescLeito})
        edit->clear();
}

void TfrmExcluirInternamentoEmAberto::QXDBEdtBtnCD_INTERNAMENTOExit()
{
    // Looking the code up loads the admission (see the field's signals).
    m_cliente->internacao()->FindRecord();
}

void TfrmExcluirInternamentoEmAberto::carregar()
{
    const int codigo = m_cliente->codigo();
    if (codigo <= 0)
        return;
    limparDetalhes();
    if (m_cliente->internacao()->isFound())
        mostrar();
    const auto recusa = CancelOpenAdmission(session().conecta(), session().GetUserConnected()).load(codigo);
    if (recusa)
        showRefusal(*recusa);
}

void TfrmExcluirInternamentoEmAberto::mostrar()
{
    m_cliente->mostrar();
    const auto texto
        = [this](const char *coluna) { return m_cliente->detalhe(QString::fromLatin1(coluna)).toString(); };
    edtConvenio->setText(texto("NM_CONVENIO"));
    edtEspecialidade->setText(texto("NM_ESPECIALIDADE"));
    edtMedico->setText(texto("NM_MEDICO"));
    edtSetor->setText(texto("NM_SETOR"));
    edtQuarto->setText(texto("CD_QUARTO"));
    edtLeito->setText(texto("LEITO"));
    edtTipoQuarto->setText(texto("NM_TIPO_APOSENTO"));
    edtDtInternacao->setText(
        DateTimeText::formatDateTime(m_cliente->detalhe(QStringLiteral("DT_INTERNACAO")).toDateTime()));
    qxEdtDescQuarto->setText(texto("NM_QUARTO"));
    qxEdtDescLeito->setText(texto("NM_LEITO"));
}

void TfrmExcluirInternamentoEmAberto::btnConfirmarClick()
{
    CancelOpenAdmission cancelamento(session().conecta(), session().GetUserConnected());
    const int codigo = m_cliente->codigo();
    const auto confirm = [&] {
        if (!Dialogs::question(CancelOpenAdmission::Pergunta, {}, this, Dialogs::Answer::No))
            return false;
        cancelamento.confirm(codigo);
        return true;
    };
    if (!confirmStep(
            {btnConfirmar}, [&] { return cancelamento.validate(codigo); }, confirm))
        return;
    Dialogs::information(CancelOpenAdmission::MensagemSucesso, {}, this);
    preparar();
}

void TfrmExcluirInternamentoEmAberto::btnCancelarClick()
{
    bool sim = false;
    {
        ButtonsBusy busy({btnCancelar});
        sim = Dialogs::question(CancelOpenAdmission::PerguntaAbandonar, {}, this);
    }
    if (sim)
        preparar();
}

} // namespace corvalis
