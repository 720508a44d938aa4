/*
 * Reads, checks and writes the user rows of USUARIO, keeping passwords only as PasswordHasher
 * output. find and authenticate match names after trimming them, ignoring case. find also sees
 * inactive users, while authenticate sees only active ones. An account with code 0 stands for "not
 * found" or "refused".
 */
#include "UserDirectory.h"

#include "PasswordHasher.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"

namespace corvalis {

UserDirectory::UserDirectory(Connection &connection)
    : m_connection(connection)
{ }

// The where fragment is appended to the SELECT, with its one placeholder bound to value. Only the
// first row is read, and no row gives the default account with code 0.
UserAccount UserDirectory::read(const QString &where, const QVariant &value)
{
    UserAccount account;
    const RowSet rows = m_connection.select(
        QStringLiteral("SELECT COD, NOME, FL_SUPER_USUARIO FROM USUARIO WHERE ") + where, {value});
    if (rows.isEmpty())
        return account;
    account.code = rows.value(0, QStringLiteral("COD")).toInt();
    account.name = rows.value(0, QStringLiteral("NOME")).toString().trimmed();
    // The flag is trimmed before comparing, so a padded 'T' still counts.
    account.superUser = rows.value(0, QStringLiteral("FL_SUPER_USUARIO")).toString().trimmed() == u"T";
    return account;
}

UserAccount UserDirectory::find(const QString &name)
{
    return read(QStringLiteral("UPPER(NOME) = UPPER(?)"), name.trimmed());
}

UserAccount UserDirectory::find(int code)
{
    return read(QStringLiteral("COD = ?"), code);
}

UserAccount UserDirectory::authenticate(const QString &name, const QString &password)
{
    const RowSet rows = m_connection.select(QStringLiteral("SELECT COD, NOME, SENHA, FL_SUPER_USUARIO FROM USUARIO "
                                                           "WHERE UPPER(NOME) = UPPER(?) AND FL_ATIVO = 'T'"),
                                            {name.trimmed()});
    // When no active user matches, or the user has no password, one hash verification is still
    // spent, so this refusal costs about what a wrong password does.
    if (rows.isEmpty() || rows.value(0, QStringLiteral("SENHA")).isNull()) {
        PasswordHasher::burnVerification(password);
        return {};
    }
    if (!PasswordHasher::verify(password, rows.value(0, QStringLiteral("SENHA")).toString()))
        return {};
    UserAccount account;
    account.code = rows.value(0, QStringLiteral("COD")).toInt();
    account.name = rows.value(0, QStringLiteral("NOME")).toString().trimmed();
    account.superUser = rows.value(0, QStringLiteral("FL_SUPER_USUARIO")).toString().trimmed() == u"T";
    return account;
}

int UserDirectory::createUser(const QString &name, const QString &password, bool superUser)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw DatabaseError(QStringLiteral("O nome do usuário deve ser informado."));
    // find ignores FL_ATIVO, so the name of an inactive user counts as taken too, in any case.
    if (find(trimmed).isValid())
        throw DatabaseError(QStringLiteral("Já existe um usuário com o nome %1.").arg(trimmed));
    // The generator gives the code, and RETURNING hands it back in the same statement.
    return m_connection
        .scalar(QStringLiteral("INSERT INTO USUARIO (COD, NOME, SENHA, FL_ATIVO, FL_SUPER_USUARIO) "
                               "VALUES (NEXT VALUE FOR GEN_USUARIO_ID, ?, ?, 'T', ?) RETURNING COD"),
                {trimmed, PasswordHasher::hash(password), superUser ? QStringLiteral("T") : QStringLiteral("F")})
        .toInt();
}

void UserDirectory::setPassword(int code, const QString &password)
{
    m_connection.execute(QStringLiteral("UPDATE USUARIO SET SENHA = ? WHERE COD = ?"),
                         {PasswordHasher::hash(password), code});
}

void UserDirectory::clearPassword(int code)
{
    m_connection.execute(QStringLiteral("UPDATE USUARIO SET SENHA = NULL WHERE COD = ?"), {code});
}

int UserDirectory::count()
{
    // Counts every row, inactive users included.
    return m_connection.scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIO")).toInt();
}

} // namespace corvalis
