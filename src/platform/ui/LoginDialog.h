#pragma once

#include "auth/UserDirectory.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace corvalis {

class Connection;

// Asks for the user and the password at start. A refusal says only that
// the login failed, never which of the two was wrong.
class LoginDialog : public QDialog
{
    Q_OBJECT
public:
    static const QString RefusalText;

    LoginDialog(Connection &connection, const QString &databaseText, QWidget *parent = nullptr);

    const UserAccount &account() const { return m_account; }

private:
    void logIn();

    Connection &m_connection;
    UserAccount m_account;
    QLineEdit *m_usuario = nullptr;
    QLineEdit *m_senha = nullptr;
    QPushButton *m_entrar = nullptr;
};

} // namespace corvalis
