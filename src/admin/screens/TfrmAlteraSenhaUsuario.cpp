/*
 * Lets the logged-in user change their own password through a PasswordChange on the main
 * connection. The constructor shows the user's name in the banner and, depending on whether a
 * password exists, enables either the current-password field or the two new-password fields.
 * Leaving the current field towards the new fields or "Alterar" verifies it and only then unlocks
 * the new fields. "Alterar" runs check, then confirm, and closes the screen on success; "Cancelar"
 * closes it directly.
 */
#include "TfrmAlteraSenhaUsuario.h"

#include "ScreenParts.h"
#include "auth/PasswordPolicy.h"
#include "db/TFrmConecta.h"
#include "services/OperacaoRecusada.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalis {

namespace {

QLineEdit *senha(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 35;")); // "#"
    // The policy's maximum length means extra characters cannot be typed at all.
    edit->setMaxLength(PasswordPolicy::MaximumLength);
    return edit;
}

} // namespace

TfrmAlteraSenhaUsuario::TfrmAlteraSenhaUsuario(Session &session, QWidget *parent)
    : TfrmModeloMdiChild(session, parent)
    , m_troca(session.conecta().SQLCnPrincipal(), session.GetUserConnected())
{
    setObjectName(QStringLiteral("frmAlteraSenhaUsuario"));
    setWindowTitle(QStringLiteral("Alteração de senha"));
    auto *layout = new QVBoxLayout(this);
    m_banner = ScreenParts::banner(QStringLiteral("Usuário logado no sistema"), QStringLiteral("lblUsuario"), this);
    layout->addWidget(m_banner);

    auto *grade = new QGridLayout;
    m_atual = senha("edtSenhaAtual", this);
    m_nova = senha("edtNovaSenha", this);
    m_repetida = senha("edtRepitaSenha", this);
    int row = 0;
    // Rows are laid out in this order: current, new, repeated.
    for (const auto &[rotulo, editor] : {std::pair {QStringLiteral("Informe a senha atual:"), m_atual},
                                         std::pair {QStringLiteral("Informe a nova senha:"), m_nova},
                                         std::pair {QStringLiteral("Repita a nova senha informada:"), m_repetida}}) {
        auto *label = new QLabel(rotulo, this);
        label->setBuddy(editor);
        grade->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        grade->addWidget(editor, row++, 1);
    }
    layout->addLayout(grade);
    layout->addWidget(new QLabel(QStringLiteral("Informações:"), this));
    auto *nota = new QLabel(QStringLiteral("A senha informada deve conter no mínimo oito (8) e no máximo vinte (20) "
                                           "caracteres alfanuméricos"),
                            this);
    nota->setObjectName(QStringLiteral("lblInformacoes"));
    nota->setWordWrap(true);
    layout->addWidget(nota);
    layout->addStretch(1);

    m_alterar = ScreenParts::button(QStringLiteral("&Alterar"), "btnAlterar", this);
    m_cancelar = ScreenParts::button(QStringLiteral("&Cancelar"), "btnCancelar", this);
    ScreenParts::buttonRow(layout, {m_alterar, m_cancelar});
    ErrorBoundary::connect(m_alterar, &QPushButton::clicked, this, &TfrmAlteraSenhaUsuario::btnAlterarClick);
    ErrorBoundary::connect(m_cancelar, &QPushButton::clicked, this, &TfrmAlteraSenhaUsuario::closeScreen);

    const QString nome = m_troca.userName();
    // With no name the banner keeps its generic caption.
    if (!nome.isEmpty())
        m_banner->setText(nome);
    // Example: a user with no password gets the current field disabled, the new fields enabled and
    // focus on the new one; a user with a password must verify it first.
    m_temSenha = m_troca.hasPassword();
    m_atual->setEnabled(m_temSenha);
    allowNew(!m_temSenha);
    m_atual->installEventFilter(this);
    CheckSequence::focus(m_temSenha ? m_atual : m_nova);
}

void TfrmAlteraSenhaUsuario::allowNew(bool liberar)
{
    m_nova->setEnabled(liberar);
    m_repetida->setEnabled(liberar);
}

QLineEdit *TfrmAlteraSenhaUsuario::fieldEdit(PasswordChange::Field field) const
{
    switch (field) {
    case PasswordChange::Field::Current:
        return m_atual;
    case PasswordChange::Field::New:
        return m_nova;
    case PasswordChange::Field::Repeated:
        return m_repetida;
    }
    // A value outside the three cases falls back to the current-password field.
    return m_atual;
}

void TfrmAlteraSenhaUsuario::btnAlterarClick()
{
    ButtonsBusy busy({m_alterar});
    // check returns a refusal only when something is wrong; clearNew empties both new fields so
    // they are typed again.
    if (const auto recusa = m_troca.check(m_atual->text(), m_nova->text(), m_repetida->text())) {
        Dialogs::information(recusa->message, {}, this);
        if (recusa->clearNew) {
            m_nova->clear();
            m_repetida->clear();
        }
        QLineEdit *foco = fieldEdit(recusa->field);
        // Sending focus back to the current password locks the new fields until it is verified
        // again on leaving.
        if (foco == m_atual)
            allowNew(false);
        CheckSequence::focus(foco);
        return;
    }
    try {
        // A refusal at confirm leaves every field as typed.
        m_troca.confirm(m_atual->text(), m_nova->text(), m_repetida->text());
    } catch (const OperacaoRecusada &recusada) {
        Dialogs::recusa(recusada.recusa(), this);
        return;
    }
    Dialogs::information(QStringLiteral("Senha alterada com sucesso!"), {}, this);
    closeScreen();
}

bool TfrmAlteraSenhaUsuario::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_atual && event->type() == QEvent::FocusOut && m_temSenha) {
        // Leaving towards "Cancelar" (or out of the window) asks nothing.
        QWidget *destino = QApplication::focusWidget();
        // A correct password unlocks the new fields and jumps to the first; a wrong one locks
        // them, says so and returns focus to the current field.
        if (destino == m_nova || destino == m_repetida || destino == m_alterar) {
            if (m_troca.isCurrent(m_atual->text())) {
                allowNew(true);
                CheckSequence::focus(m_nova);
            } else {
                allowNew(false);
                Dialogs::information(PasswordChange::WrongCurrent, {}, this);
                CheckSequence::focus(m_atual);
            }
        }
    }
    // The event is passed on, so the focus move itself is not blocked here.
    return TfrmModeloMdiChild::eventFilter(watched, event);
}

} // namespace corvalis
