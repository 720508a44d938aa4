#pragma once

#include "config/ConnectionSettings.h"

#include <QGroupBox>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace corvalis {

// One set of connection parameters: server type, server, port, protocol,
// Firebird version, database file, user, password and character set, with
// "Testar Conexão". Besides "Local" (a server on this machine) and "Remoto",
// the type offers "Embarcado": the file opened by the program itself, with
// no server, which is how a single workstation runs.
class TFrameConfiguraBancoDados : public QGroupBox
{
    Q_OBJECT
public:
    enum TipoServidor { Local = 0, Remoto = 1, Embarcado = 2 };

    static const QString StatusAguardando; // "Status: Aguardando."
    static const QString StatusSucesso; // "Status: Conexão efetuada com sucesso."

    explicit TFrameConfiguraBancoDados(const QString &caption, QWidget *parent = nullptr);

    // Fill from a parameter set, and read it back.
    void fill(const DatabaseTarget &target, const ConnectionSettings::Details &details);
    DatabaseTarget target() const;
    ConnectionSettings::Details details() const;

    void setFieldsEnabled(bool enabled);
    bool fieldsEnabled() const { return m_habilitado; }

    // The checks in their order; the first failure is told and focused.
    bool validate();
    // Validates, then opens a temporary connection and tells the outcome in
    // the status line. True when it opened.
    bool test();

    QComboBox *cbTipoServidor() const { return m_tipo; }
    QLineEdit *edtServidor() const { return m_servidor; }
    QLineEdit *edtPorta() const { return m_porta; }
    QComboBox *cbVersao() const { return m_versao; }
    QLineEdit *edtArquivo() const { return m_arquivo; }
    QLineEdit *edtUsuario() const { return m_usuario; }
    QLineEdit *edtSenha() const { return m_senha; }
    QComboBox *cbCharSet() const { return m_charset; }
    QPushButton *btnTestarConexao() const { return m_testar; }
    QLabel *lblStatus() const { return m_status; }

public slots:
    void btnTestarConexaoClick();
    void btnArquivoClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void typeChanged(int index);
    void showStatus(const QString &text, bool ok);

    QComboBox *m_tipo = nullptr;
    QLineEdit *m_servidor = nullptr;
    QLineEdit *m_porta = nullptr;
    QComboBox *m_protocolo = nullptr;
    QComboBox *m_versao = nullptr;
    QLineEdit *m_arquivo = nullptr;
    QToolButton *m_btnArquivo = nullptr;
    QLineEdit *m_usuario = nullptr;
    QLineEdit *m_senha = nullptr;
    QComboBox *m_charset = nullptr;
    QPushButton *m_testar = nullptr;
    QLabel *m_status = nullptr;
    bool m_habilitado = true;
};

} // namespace corvalis
