/*
 * Checks and performs the connected user's password change against the USUARIO row of m_userCode.
 * Each check reads the stored value afresh from the database. check applies the screen's rules in
 * a fixed order and stops at the first that fails; confirm runs check again and then, in one
 * transaction, takes a log id, stores the new hash through UserDirectory and points USUARIO.CD_LOG
 * at that log entry.
 */
#include "PasswordChange.h"

#include "auth/PasswordHasher.h"
#include "auth/PasswordPolicy.h"
#include "auth/UserDirectory.h"
#include "db/Connection.h"
#include "services/OperacaoRecusada.h"
#include "services/SystemLog.h"

namespace corvalis {

const QString PasswordChange::WrongCurrent
    = QStringLiteral("A senha informada não coincide com a senha atual, verifique!");

PasswordChange::PasswordChange(Connection &connection, int userCode)
    : m_connection(connection)
    , m_userCode(userCode)
{ }

QString PasswordChange::userName()
{
    // A missing row or NULL name reads as an empty string.
    return m_connection.scalar(QStringLiteral("SELECT NOME FROM USUARIO WHERE COD = ?"), {m_userCode})
        .toString()
        .trimmed();
}

bool PasswordChange::hasPassword()
{
    const QVariant stored
        = m_connection.scalar(QStringLiteral("SELECT SENHA FROM USUARIO WHERE COD = ?"), {m_userCode});
    // A NULL or blank stored value counts as no password, which makes check skip the
    // current-password test.
    return !stored.isNull() && !stored.toString().trimmed().isEmpty();
}

bool PasswordChange::isCurrent(const QString &typed)
{
    const QVariant stored
        = m_connection.scalar(QStringLiteral("SELECT SENHA FROM USUARIO WHERE COD = ?"), {m_userCode});
    // The typed text is only verified against the stored hash by PasswordHasher; it is never
    // compared directly.
    return PasswordHasher::verify(typed, stored.toString());
}

std::optional<PasswordChange::Refusal> PasswordChange::check(const QString &current, const QString &typed,
                                                             const QString &repeated)
{
    // Order matters: a wrong current password is reported before anything about the new one; then
    // a mismatch, which also clears both new fields, then emptiness, then length. Example: typed
    // "abc" and repeated "abc " is a mismatch, while "  " twice passes the mismatch test and fails
    // as empty on the New field.
    if (hasPassword() && !isCurrent(current))
        return Refusal {WrongCurrent, Field::Current, false};
    if (typed != repeated)
        return Refusal {QStringLiteral("As senhas informadas não coincidem, verifique!"), Field::New, true};
    if (typed.trimmed().isEmpty())
        return Refusal {QStringLiteral("A senha informada deverá conter um valor, verifique!"), Field::New, false};
    if (repeated.trimmed().isEmpty())
        return Refusal {QStringLiteral("A senha informada deverá conter um valor, verifique!"), Field::Repeated, false};
    if (!PasswordPolicy::isLongEnough(typed))
        return Refusal {PasswordPolicy::TooShort, Field::New, false};
    return std::nullopt;
}

void PasswordChange::confirm(const QString &current, const QString &typed, const QString &repeated)
{
    // Any refusal becomes an OperacaoRecusada carrying only its message, thrown before the
    // transaction opens, so nothing is written.
    if (const auto refused = check(current, typed, repeated))
        throw OperacaoRecusada(Recusa::information(refused->message, Recusa::Campo::Nenhum));
    Transaction transaction(m_connection);
    // The log id is taken inside the same transaction, so the CD_LOG written below belongs to this
    // change.
    const int logId = SystemLog(m_connection, m_userCode).GetLogId(QStringLiteral("Alteração de senha"));
    UserDirectory(m_connection).setPassword(m_userCode, typed);
    m_connection.execute(QStringLiteral("UPDATE USUARIO SET CD_LOG = ? WHERE COD = ?"), {logId, m_userCode});
    transaction.commit();
}

} // namespace corvalis
