#pragma once

#include "config/ConnectionSettings.h"

#include <QDialog>

class QPushButton;

namespace corvalis {

class Session;
class TFrameConfiguraBancoDados;

// "Configuração da conexão com o banco de dados": the workstation's
// connection to the main database (and, for the billing program, to the SUS
// billing and CIH databases), tested before it is stored. Passwords go to the
// desktop keyring, never to the settings file; the program uses the new
// settings when it starts again.
class TfrmConfiguraConexao : public QDialog
{
    Q_OBJECT
public:
    // The program that opens the screen; only program 4 edits the SUS
    // billing and CIH sets.
    static constexpr int SistemaInternacao = 8;
    static constexpr int SistemaFaturamento = 4;

    TfrmConfiguraConexao(Session &session, QWidget *parent = nullptr, int sistema = SistemaInternacao);

    TFrameConfiguraBancoDados *framePrincipal() const { return m_principal; }
    TFrameConfiguraBancoDados *frameSus() const { return m_sus; }
    TFrameConfiguraBancoDados *frameCih() const { return m_cih; }

public slots:
    void btnGravarClick();

private:
    Session &m_session;
    QString m_arquivo;
    ConnectionSettings m_settings;
    TFrameConfiguraBancoDados *m_principal = nullptr;
    TFrameConfiguraBancoDados *m_sus = nullptr;
    TFrameConfiguraBancoDados *m_cih = nullptr;
    QPushButton *m_gravar = nullptr;
};

} // namespace corvalis
