#pragma once

#include "PasswordChange.h"
#include "ui/TfrmModeloMdiChild.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvalis {

// "Alteração de senha": the connected user changes his own password. A user
// without a password sets one without being asked for the current one.
class TfrmAlteraSenhaUsuario : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    explicit TfrmAlteraSenhaUsuario(Session &session, QWidget *parent = nullptr);

    QLabel *lblUsuario() const { return m_banner; }
    QLineEdit *edtSenhaAtual() const { return m_atual; }
    QLineEdit *edtNovaSenha() const { return m_nova; }
    QLineEdit *edtRepitaSenha() const { return m_repetida; }

public slots:
    void btnAlterarClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void allowNew(bool liberar);
    QLineEdit *fieldEdit(PasswordChange::Field field) const;

    PasswordChange m_troca;
    bool m_temSenha = false;
    QLabel *m_banner = nullptr;
    QLineEdit *m_atual = nullptr;
    QLineEdit *m_nova = nullptr;
    QLineEdit *m_repetida = nullptr;
    QPushButton *m_alterar = nullptr;
    QPushButton *m_cancelar = nullptr;
};

} // namespace corvalis
