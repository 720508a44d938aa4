/*
 * User register form: the generic form on CadastroDefinicoes::users() plus a password panel. The
 * panel's two fields are cleared and its status text refreshed on every record load and every new
 * record. validateScreen adds the password checks to the screen's CheckSequence. On save, a typed
 * password marks an existing record as changed, and writeInTransaction hands it to UserDirectory
 * inside the same write. Leaving both fields empty keeps the stored password as it is.
 */
#include "TfrmCadUsuarios.h"

#include "auth/PasswordPolicy.h"
#include "auth/UserDirectory.h"
#include "data/RecordBuffer.h"
#include "definitions/CadastroDefinicoes.h"
#include "definitions/ConsultasCadastro.h"
#include "services/Session.h"
#include "ui/CheckSequence.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvalis {

TfrmCadUsuarios::TfrmCadUsuarios(Session &session, QWidget *parent)
    : TfrmModeloCadastro(session, CadastroDefinicoes::users(session.GetUserConnected()), parent)
{
    setObjectName(QStringLiteral("frmCadUsuarios"));
    auto *group = new QGroupBox(QStringLiteral("Senha"), this);
    group->setObjectName(QStringLiteral("grpSenha"));
    auto *form = new QFormLayout(group);
    m_situacao = new QLabel(group);
    m_situacao->setObjectName(QStringLiteral("lblSituacaoSenha"));
    m_senha = new QLineEdit(group);
    m_senha->setObjectName(QStringLiteral("edtSenha"));
    m_confirma = new QLineEdit(group);
    m_confirma->setObjectName(QStringLiteral("edtConfirmaSenha"));
    for (QLineEdit *edit : {m_senha, m_confirma}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(PasswordPolicy::MaximumLength);
        // Each field is made wide enough for 22 'M' characters, measured with the field's own
        // font.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(22, u'M')));
    }
    form->addRow(m_situacao);
    form->addRow(QStringLiteral("&Nova senha:"), m_senha);
    form->addRow(QStringLiteral("&Repita a nova senha:"), m_confirma);
    addPanel(group);
    // The password comes after the user's fields, before the buttons.
    setTabOrder(fieldWidget(QStringLiteral("FL_SUPER_USUARIO")), m_senha);
    setTabOrder(m_senha, m_confirma);
    setTabOrder(m_confirma, btnGravar());
    showPasswordState();
}

void TfrmCadUsuarios::showPasswordState()
{
    m_senha->clear();
    m_confirma->clear();
    // A new record has no code yet, so no database query is made for it.
    if (isNewRecord()) {
        m_situacao->setText(QStringLiteral("Informe a senha do novo usuário."));
        return;
    }
    // Whether a password exists is read from the database by the user's COD, because the password
    // itself is never loaded into the form.
    const bool temSenha = ConsultasCadastro::userHasPassword(store().connection(),
                                                             store().record().value(QStringLiteral("COD")).toInt());
    m_situacao->setText(temSenha ? QStringLiteral("Este usuário possui senha. Para trocá-la, informe a nova senha.")
                                 : QStringLiteral("Este usuário ainda não possui senha: informe uma para que ele possa "
                                                  "entrar no sistema."));
}

void TfrmCadUsuarios::recordLoaded()
{
    showPasswordState();
}

void TfrmCadUsuarios::newRecordPrepared()
{
    // m_senha is null until the constructor body creates the panel, so a call made before then is
    // skipped.
    if (m_senha)
        showPasswordState();
}

void TfrmCadUsuarios::validateScreen(CheckSequence &checks)
{
    checks
        .failIf([this] { return isNewRecord() && m_senha->text().isEmpty() && m_confirma->text().isEmpty(); },
                QStringLiteral("Informe a senha do novo usuário, verifique!"), m_senha)
        .custom(
            [this] {
                // On a mismatch, both fields are cleared so that the password is typed twice again
                // rather than corrected in one field only.
                if (m_senha->text() == m_confirma->text())
                    return true;
                Dialogs::warning(QStringLiteral("As senhas informadas não coincidem, verifique!"), {}, this);
                m_senha->clear();
                m_confirma->clear();
                return false;
            },
            m_senha)
        .failIf([this] { return !m_senha->text().isEmpty() && m_senha->text().trimmed().isEmpty(); },
                QStringLiteral("A senha informada deverá conter um valor, verifique!"), m_senha)
        .failIf([this] { return !m_senha->text().isEmpty() && !PasswordPolicy::isLongEnough(m_senha->text()); },
                PasswordPolicy::TooShort, m_senha);
}

void TfrmCadUsuarios::btnGravarClick()
{
    // A new password alone is a change of the user's record.
    if (!m_senha->text().isEmpty() && !isNewRecord())
        store().record().touch();
    TfrmModeloCadastro::btnGravarClick();
}

void TfrmCadUsuarios::writeInTransaction(RecordBuffer &record)
{
    // With no new password there is nothing to write, and the stored hash is left as it is.
    if (m_senha->text().isEmpty())
        return;
    // The user's code is read from the record being written, the buffer passed in by the save.
    UserDirectory(record.connection()).setPassword(record.value(QStringLiteral("COD")).toInt(), m_senha->text());
}

} // namespace corvalis
