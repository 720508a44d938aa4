/*
 * Builds the login dialog: a banner, user and password fields in a form, the database description
 * greyed out below, and the Entrar and Cancelar buttons. Entrar runs logIn, which authenticates
 * through UserDirectory on the given connection. The dialog is accepted only when the account it
 * gets back is valid. After that the caller reads account(). A refusal shows the same fixed text
 * whatever was wrong, clears the password and moves focus back to a field.
 */
#include "LoginDialog.h"

#include "ButtonsBusy.h"
#include "Dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalis {

const QString LoginDialog::RefusalText = QStringLiteral("Usuário ou senha inválidos. Verifique e tente novamente.");

// The connection is held by reference and is used on every login attempt, so it must outlive the
// dialog.
LoginDialog::LoginDialog(Connection &connection, const QString &databaseText, QWidget *parent)
    : QDialog(parent)
    , m_connection(connection)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Corvalis - Controle de Internamentos - Acesso ao sistema"));

    auto *layout = new QVBoxLayout(this);
    auto *banner = new QLabel(QStringLiteral("<b>Informe seu usuário e sua senha</b>"), this);
    layout->addWidget(banner);

    auto *form = new QFormLayout;
    m_usuario = new QLineEdit(this);
    m_usuario->setObjectName(QStringLiteral("edtUsuario"));
    m_usuario->setMaxLength(60);
    m_senha = new QLineEdit(this);
    m_senha->setObjectName(QStringLiteral("edtSenha"));
    m_senha->setEchoMode(QLineEdit::Password);
    m_senha->setMaxLength(128);
    form->addRow(QStringLiteral("&Usuário:"), m_usuario);
    form->addRow(QStringLiteral("&Senha:"), m_senha);
    layout->addLayout(form);

    auto *database = new QLabel(QStringLiteral("Banco de dados: %1").arg(databaseText), this);
    database->setObjectName(QStringLiteral("lblBanco"));
    database->setEnabled(false);
    database->setWordWrap(true);
    layout->addWidget(database);

    auto *buttons = new QDialogButtonBox(this);
    // The button box's accepted signal is not connected, so this button does not close the dialog;
    // only logIn calls accept, after the account is checked.
    m_entrar = buttons->addButton(QStringLiteral("&Entrar"), QDialogButtonBox::AcceptRole);
    m_entrar->setObjectName(QStringLiteral("btnEntrar"));
    // As the default button, Enter pressed in either field attempts the login.
    m_entrar->setDefault(true);
    QPushButton *cancelar = buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    layout->addWidget(buttons);
    connect(m_entrar, &QPushButton::clicked, this, &LoginDialog::logIn);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    setMinimumWidth(420);
    m_usuario->setFocus();
}

void LoginDialog::logIn()
{
    {
        // The inner block ends the ButtonsBusy guard's life as soon as authenticate returns,
        // before the dialog is accepted or the warning is shown.
        ButtonsBusy busy({m_entrar});
        // m_account is overwritten on every attempt, so a failed try after an earlier one leaves
        // it holding the failed result.
        m_account = UserDirectory(m_connection).authenticate(m_usuario->text(), m_senha->text());
    }
    if (m_account.isValid()) {
        accept();
        return;
    }
    Dialogs::warning(RefusalText, QStringLiteral("Acesso negado"), this);
    m_senha->clear();
    // With a blank user field, focus goes back to it; with a user typed in, focus goes to the
    // cleared password field for a new try.
    if (m_usuario->text().trimmed().isEmpty())
        m_usuario->setFocus();
    else
        m_senha->setFocus();
}

} // namespace corvalis
