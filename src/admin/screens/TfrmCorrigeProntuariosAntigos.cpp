/*
 * Runs MedicalRecordCorrection on the main connection from one button and shows progress in three
 * labels. btnAcertarClick counts the problem rows, asks whether to settle them, and then calls
 * reformat. reformat streams each patient's name and record number into the labels and keeps the
 * count of duplicates left unchanged. Status text goes through operation, which handles pending
 * non-input events so the label repaints during the long work.
 */
#include "TfrmCorrigeProntuariosAntigos.h"

#include "MedicalRecordCorrection.h"
#include "ScreenParts.h"
#include "db/TFrmConecta.h"
#include "services/OperacaoRecusada.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalis {

TfrmCorrigeProntuariosAntigos::TfrmCorrigeProntuariosAntigos(Session &session, QWidget *parent)
    : TfrmModeloMdiChild(session, parent)
{
    setObjectName(QStringLiteral("frmCorrigeProntuariosAntigos"));
    setWindowTitle(QStringLiteral("Correção de prontuários antigos"));
    auto *layout = new QVBoxLayout(this);
    m_operacao = new QLabel(QStringLiteral("Operação: "), this);
    m_operacao->setObjectName(QStringLiteral("lblOperacao"));
    m_cliente = new QLabel(QStringLiteral("Cliente:"), this);
    m_cliente->setObjectName(QStringLiteral("lblCliente"));
    m_prontuario = new QLabel(QStringLiteral("Prontuário:"), this);
    m_prontuario->setObjectName(QStringLiteral("lblProntuario"));
    m_acertar = ScreenParts::button(QStringLiteral("Acertar prontuários"), "btnAcertar", this);
    for (QWidget *w : std::initializer_list<QWidget *> {m_operacao, m_cliente, m_prontuario})
        layout->addWidget(w);
    layout->addStretch(1);
    layout->addWidget(m_acertar, 0, Qt::AlignRight);
    ErrorBoundary::connect(m_acertar, &QPushButton::clicked, this, &TfrmCorrigeProntuariosAntigos::btnAcertarClick);
}

void TfrmCorrigeProntuariosAntigos::operation(const QString &texto)
{
    m_operacao->setText(QStringLiteral("Operação: ") + texto);
    // Excluding user input lets the label paint without letting clicks or keys reach the screen
    // mid-run.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TfrmCorrigeProntuariosAntigos::reformat()
{
    MedicalRecordCorrection correcao(session().conecta().SQLCnPrincipal(), session().GetUserConnected());
    operation(QStringLiteral("Acertando máscara... aguarde..."));
    MedicalRecordCorrection::Outcome resultado;
    try {
        // Called once per patient. repaint() draws the labels immediately instead of waiting for
        // the event loop.
        resultado = correcao.reformat([this](const QString &nome, const QString &numero) {
            m_cliente->setText(QStringLiteral("Cliente: %1").arg(nome));
            m_prontuario->setText(QStringLiteral("Prontuário: %1").arg(numero));
            repaint();
        });
    } catch (const OperacaoRecusada &recusada) {
        Dialogs::recusa(recusada.recusa(), this);
        return false;
    }
    m_mantidos = resultado.keptDuplicated;
    return true;
}

void TfrmCorrigeProntuariosAntigos::btnAcertarClick()
{
    ButtonsBusy busy({m_acertar});
    operation(QStringLiteral("Aguarde..."));
    MedicalRecordCorrection correcao(session().conecta().SQLCnPrincipal(), session().GetUserConnected());
    const int linhas = correcao.problemRows();
    bool seguir = true;
    if (linhas > 0) {
        // Problem rows are reported halved, using integer division. For example, 6 rows are
        // announced as 3, and 7 rows also give 3.
        const int duplicados = linhas / 2;
        operation(QStringLiteral("Total de prontuarios duplicados: %1.").arg(duplicados));
        if (Dialogs::question(
                QStringLiteral("Existem %1 registros problemáticos, deseja acertar agora?").arg(duplicados), {},
                this)) {
            operation(QStringLiteral("Acertando prontuários..."));
            // If the user agrees, a reformat pass runs here. A refusal sets seguir to false, which
            // skips every later message and the second pass.
            seguir = reformat();
            if (seguir)
                operation(QStringLiteral("Checando exportações..."));
        }
        // Declining the question leaves seguir true, so the concluding message and the pass below
        // still run.
        if (seguir)
            operation(QStringLiteral("Processo concluído!"));
    } else {
        operation(QStringLiteral("Não são necessárias alterações!"));
    }
    if (seguir) {
        // Keeps the current status without its "Operação: " prefix, e.g. "Processo concluído!" or
        // "Não são necessárias alterações!". reformat overwrites the label, so this text can be
        // put back afterwards.
        const QString final = m_operacao->text().mid(QStringLiteral("Operação: ").size());
        // This pass runs whether or not problem rows were found. Afterwards the label shows either
        // the kept-duplicates count or the saved text.
        if (reformat()) {
            // A number that would become another patient's is left for a person.
            operation(m_mantidos > 0 ? QStringLiteral("Processo concluído! %1 prontuário(s) duplicado(s) mantido(s) "
                                                      "como estava(m).")
                                           .arg(m_mantidos)
                                     : final);
        }
    }
    // The patient labels are reset on every exit that reaches here, refusals included.
    m_cliente->setText(QStringLiteral("Cliente:"));
    m_prontuario->setText(QStringLiteral("Prontuário:"));
}

} // namespace corvalis
