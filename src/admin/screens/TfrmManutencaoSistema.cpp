/*
 * Runs TelephoneCorrection over the main connection from the Corrigir button, reporting through a
 * progress bar and a status line. m_rodando is set for the whole run and cleared by a scope guard
 * on every exit. FormCloseQuery returns false while it is set.
 */
#include "TfrmManutencaoSistema.h"

#include "ScreenParts.h"
#include "TelephoneCorrection.h"
#include "db/TFrmConecta.h"
#include "services/OperacaoRecusada.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace corvalis {

TfrmManutencaoSistema::TfrmManutencaoSistema(Session &session, QWidget *parent)
    : TfrmModeloMdiChild(session, parent)
{
    setObjectName(QStringLiteral("frmManutencaoSistema"));
    setWindowTitle(QStringLiteral("Manutenção do sistema"));
    auto *layout = new QVBoxLayout(this);
    auto *abas = new QTabWidget(this);
    abas->setObjectName(QStringLiteral("pgcManutencao"));
    auto *itens = new QWidget(abas);
    itens->setObjectName(QStringLiteral("tabItensBancoDados"));
    auto *layoutItens = new QVBoxLayout(itens);
    m_telefone = new QCheckBox(QStringLiteral("Clientes - Telefone"), itens);
    m_telefone->setObjectName(QStringLiteral("chkClientesTelefone"));
    m_corrigir = ScreenParts::button(QStringLiteral("Corrigir"), "btnCorrigir", itens);
    layoutItens->addWidget(m_telefone);
    layoutItens->addWidget(m_corrigir, 0, Qt::AlignLeft);
    layoutItens->addStretch(1);
    abas->addTab(itens, QStringLiteral("Itens de Banco de Dados"));
    layout->addWidget(abas, 1);

    m_progresso = new QProgressBar(this);
    m_progresso->setObjectName(QStringLiteral("pbProgresso"));
    m_progresso->setValue(0);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(m_progresso);
    layout->addWidget(m_status);
    showStatus(QStringLiteral("Aguardando indicação"));

    ErrorBoundary::connect(m_corrigir, &QPushButton::clicked, this, &TfrmManutencaoSistema::btnCorrigirClick);
}

void TfrmManutencaoSistema::showStatus(const QString &status)
{
    // Wraps every status message, so "Aguardando indicação" shows as "Status: Aguardando
    // indicação.".
    m_status->setText(QStringLiteral("Status: %1.").arg(status));
}

void TfrmManutencaoSistema::btnCorrigirClick()
{
    // The progress callback processes events during the run, so a second entry is turned away here
    // rather than starting a nested run.
    if (m_rodando)
        return;
    m_rodando = true;
    // The guard clears the flag on every return, including after a refusal or an exception.
    const auto fim = qScopeGuard([this] { m_rodando = false; });
    ButtonsBusy busy({m_corrigir});
    TelephoneCorrection correcao(session().conecta().SQLCnPrincipal(), session().GetUserConnected());
    TelephoneCorrection::Outcome resultado;
    try {
        // Receives the done count, the total, the patient's code and name. The maximum is set on
        // every call because the total is only known once the run starts. When the done count
        // reaches the total, e.g. 10 of 10, the status switches to the database update message.
        resultado = correcao.run([this](int feito, int total, int codigo, const QString &nome) {
            m_progresso->setMaximum(total);
            m_progresso->setValue(feito);
            showStatus(feito < total ? QStringLiteral("Atualizando %1-%2").arg(codigo).arg(nome)
                                     : QStringLiteral("Atualizando o banco de dados"));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const OperacaoRecusada &recusada) {
        // After a refusal, the bar stays where it stopped and the status still names the last
        // patient.
        Dialogs::recusa(recusada.recusa(), this);
        return;
    }
    // Prints changed against total patients, e.g. "Status: Concluído, 12 de 340 clientes com
    // telefones corrigidos.".
    showStatus(QStringLiteral("Concluído, %1 de %2 clientes com telefones corrigidos")
                   .arg(resultado.changed)
                   .arg(resultado.patients));
}

bool TfrmManutencaoSistema::FormCloseQuery()
{
    return !m_rodando;
}

} // namespace corvalis
