#pragma once

#include "ui/register/TfrmModeloCadastro.h"

class QLabel;
class QLineEdit;

namespace corvalis {

// Users of the suite. A password typed here (new user, or a reset by the
// administrator) is stored as an Argon2id hash, in the same transaction as
// the user's row; the password itself is never stored nor shown.
class TfrmCadUsuarios : public TfrmModeloCadastro
{
    Q_OBJECT
public:
    explicit TfrmCadUsuarios(Session &session, QWidget *parent = nullptr);

    QLineEdit *edtSenha() const { return m_senha; }
    QLineEdit *edtConfirmaSenha() const { return m_confirma; }

public slots:
    void btnGravarClick() override;

protected:
    void recordLoaded() override;
    void newRecordPrepared() override;
    void validateScreen(CheckSequence &checks) override;
    void writeInTransaction(RecordBuffer &record) override;

private:
    void showPasswordState();

    QLineEdit *m_senha = nullptr;
    QLineEdit *m_confirma = nullptr;
    QLabel *m_situacao = nullptr;
};

} // namespace corvalis
