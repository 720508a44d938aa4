/*
 * Loads the stored connection settings, shows them in three database frames (main, SUS billing and
 * CIH), and on save tests the enabled frames before writing. The constructor fills the frames from
 * m_settings. btnGravarClick starts from a copy of m_settings, so a set whose frame is disabled is
 * written back as it was loaded. Storing goes through ConnectionCheck::store with the main
 * connection and the connected user. A refusal ends the save and leaves the dialog open. A list of
 * problems is shown after the success message, and the dialog still closes.
 */
#include "TfrmConfiguraConexao.h"

#include "ConnectionCheck.h"
#include "ScreenParts.h"
#include "TFrameConfiguraBancoDados.h"
#include "config/AppPaths.h"
#include "db/DatabaseError.h"
#include "db/TFrmConecta.h"
#include "services/OperacaoRecusada.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalis {

TfrmConfiguraConexao::TfrmConfiguraConexao(Session &session, QWidget *parent, int sistema)
    : QDialog(parent)
    , m_session(session)
    , m_arquivo(AppPaths::connectionSettingsFile())
{
    setObjectName(QStringLiteral("frmConfiguraConexao"));
    setWindowTitle(QStringLiteral("Configuração da conexão com o banco de dados"));
    setModal(true);

    // What is stored now; the running program's own settings when the file
    // cannot be read (it is not touched unless the user saves).
    try {
        // If loading throws DatabaseError, the frames are filled from the session's running
        // settings and a warning shows the error text. The dialog still opens normally.
        m_settings = ConnectionSettings::load(m_arquivo);
    } catch (const DatabaseError &error) {
        m_settings = session.conecta().settings();
        Dialogs::warning(error.message(), windowTitle(), this);
    }

    auto *layout = new QVBoxLayout(this);
    m_principal = new TFrameConfiguraBancoDados(QStringLiteral("Base de dados principal da Corvalis"), this);
    m_principal->setObjectName(QStringLiteral("FrameConfiguraBancoDadosPrincipal"));
    m_sus = new TFrameConfiguraBancoDados(QStringLiteral("Base de dados do Faturamento SUS"), this);
    m_sus->setObjectName(QStringLiteral("FrameConfiguraBancoDadosSus"));
    m_cih = new TFrameConfiguraBancoDados(QStringLiteral("Base de dados da CIH"), this);
    m_cih->setObjectName(QStringLiteral("FrameConfiguraBancoDadosCih"));
    auto *outros = new QHBoxLayout;
    outros->addWidget(m_sus);
    outros->addWidget(m_cih);
    layout->addWidget(m_principal);
    layout->addLayout(outros);

    m_principal->fill(m_settings.main, m_settings.mainDetails);
    m_sus->fill(m_settings.sus, m_settings.susDetails);
    m_cih->fill(m_settings.cih, m_settings.cihDetails);
    // Only program 4 may edit the SUS and CIH sets. With any other value, including the default 8,
    // those two frames keep their fields disabled.
    const bool faturamento = sistema == SistemaFaturamento;
    m_sus->setFieldsEnabled(faturamento);
    m_cih->setFieldsEnabled(faturamento);

    m_gravar = ScreenParts::button(QStringLiteral("Gravar Configuração"), "btnGravar", this);
    auto *fechar = ScreenParts::button(QStringLiteral("Fechar"), "btnFechar", this);
    ScreenParts::buttonRow(layout, {m_gravar, fechar});

    ErrorBoundary::connect(m_gravar, &QPushButton::clicked, this, &TfrmConfiguraConexao::btnGravarClick);
    ErrorBoundary::connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmConfiguraConexao::btnGravarClick()
{
    ButtonsBusy busy({m_gravar});
    bool conectou = false;
    try {
        // The tests run in a chain: the main set first, then each enabled frame, but only while
        // every earlier test has passed. A failed main test therefore never tries SUS or CIH, and
        // a disabled frame is never tested.
        conectou = m_principal->test();
        for (TFrameConfiguraBancoDados *frame : {m_sus, m_cih}) {
            if (conectou && frame->fieldsEnabled())
                conectou = frame->test();
        }
    } catch (const std::exception &error) {
        // Any std::exception from a test is shown with its own text and counts as a failed
        // connection. The generic connection error below is then shown as well.
        Dialogs::warning(QStringLiteral("Ocorreu o seguinte erro durante a tentativa de conexão:\r\n'%1'")
                             .arg(QString::fromLocal8Bit(error.what())),
                         QStringLiteral("Erro na conexão"), this);
        conectou = false;
    }
    if (!conectou) {
        Dialogs::error(QStringLiteral("Erro na conexão com o servidor, verifique!!"), {}, this);
        return;
    }

    // Starting from the loaded settings keeps the values of disabled frames unchanged in what gets
    // stored.
    ConnectionSettings settings = m_settings;
    settings.main = m_principal->target();
    settings.mainDetails = m_principal->details();
    if (m_sus->fieldsEnabled()) {
        settings.sus = m_sus->target();
        settings.susDetails = m_sus->details();
    }
    if (m_cih->fieldsEnabled()) {
        settings.cih = m_cih->target();
        settings.cihDetails = m_cih->details();
    }
    QStringList problemas;
    try {
        // Nothing is stored unless every enabled set has connected. A refusal raised while storing
        // shows its reason and leaves the dialog open, with no success message.
        problemas = ConnectionCheck::store(settings, m_arquivo, m_session.conecta().SQLCnPrincipal(),
                                           m_session.GetUserConnected());
    } catch (const OperacaoRecusada &recusada) {
        Dialogs::recusa(recusada.recusa(), this);
        return;
    }
    Dialogs::information(QStringLiteral("Conexão estabelecida com sucesso!\r\nÉ necessário reiniciar o sistema para "
                                        "aplicar as modificações!"),
                         {}, this);
    // The settings are kept; a password the keyring could not take must be
    // given another way, and the user must know it.
    if (!problemas.isEmpty())
        Dialogs::warning(problemas.join(QStringLiteral("\r\n")), windowTitle(), this);
    accept();
}

} // namespace corvalis
