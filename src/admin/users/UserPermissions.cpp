/*
 * Reads and writes one user's permissions for this program by joining the PARAMETROS catalogue of
 * systemNumber() with the user's USUARIO_PERMISSAO rows. load lists the whole catalogue with the
 * user's state, filling "F" where no row exists; save takes such a list back and merges each state
 * in one transaction, after checking that the caller is a super user and that the target is
 * neither missing nor the default user. The other queries serve the screen's user lookup and its
 * list of other users who already hold permissions of this program.
 */
#include "UserPermissions.h"

#include "auth/AccessRights.h"
#include "db/Connection.h"
#include "services/ConfigStore.h"
#include "services/OperacaoRecusada.h"
#include "services/SystemSettings.h"

namespace corvalis {

UserPermissions::UserPermissions(Connection &connection, int userCode)
    : m_connection(connection)
    , m_userCode(userCode)
{ }

LookupDefinition UserPermissions::userLookup()
{
    LookupDefinition d;
    d.sql = QStringLiteral("SELECT NOME, FL_ATIVO FROM USUARIO WHERE COD = :COD");
    d.nameFields = {QStringLiteral("NOME")};
    d.activeField = QStringLiteral("FL_ATIVO");
    d.notFoundMessage = QStringLiteral("Usuário não localizado, verifique!");
    // Only active users are offered: an inactive one is not there to choose.
    d.inactiveMessage = d.notFoundMessage;
    // Both the not-found and the inactive case are shown as information rather than as an error.
    d.notFoundKind = LookupDefinition::MessageKind::Information;
    d.inactiveKind = LookupDefinition::MessageKind::Information;
    d.search.caption = QStringLiteral("Pesquisa de USUÁRIOS");
    d.search.sql = QStringLiteral("SELECT COD, NOME, FL_ATIVO FROM USUARIO");
    // The search shows code and name at widths 100 and 400, searches on NOME and returns COD.
    d.search.columns = {{QStringLiteral("COD"), QStringLiteral("Código"), 100},
                        {QStringLiteral("NOME"), QStringLiteral("Usuário"), 400}};
    d.search.returnField = QStringLiteral("COD");
    d.search.searchField = QStringLiteral("NOME");
    d.search.onlyActive = true;
    return d;
}

int UserPermissions::systemNumber()
{
    // Keeps the low seven bits, so e.g. 133 (0x85) gives 5; every catalogue query and the merge
    // use this value, not SystemNumber itself.
    return AccessRights::SystemNumber & 0x7f;
}

int UserPermissions::defaultUser()
{
    // Read from the configuration store under SystemSettings::DefaultUser.
    return ConfigStore(m_connection).code(SystemSettings::DefaultUser);
}

QStringList UserPermissions::otherUsersWithPermissions(int user)
{
    // DISTINCT over upper-cased names, so users whose names differ only in case appear once; the
    // inner joins keep only users holding at least one USUARIO_PERMISSAO row of this program,
    // granted or not, and the given user is left out.
    const RowSet rows = m_connection.select(
        QStringLiteral("SELECT DISTINCT UPPER(NOME) FROM USUARIO INNER JOIN USUARIO_PERMISSAO ON (USUARIO.COD = "
                       "USUARIO_PERMISSAO.CD_USUARIO) INNER JOIN PARAMETROS ON (USUARIO_PERMISSAO.CD_RESTRICAO = "
                       "PARAMETROS.CD_RESTRICAO) WHERE USUARIO.COD <> ? AND PARAMETROS.SISTEMA = ? ORDER BY 1"),
        {user, systemNumber()});
    QStringList names;
    for (const QVariantList &row : rows.rows())
        names << row.at(0).toString().trimmed();
    return names;
}

int UserPermissions::userByName(const QString &upperName)
{
    // With several users sharing an upper-cased name the lowest code wins; no row gives a null
    // value that toInt turns into 0.
    return m_connection
        .scalar(QStringLiteral("SELECT FIRST 1 COD FROM USUARIO WHERE UPPER(NOME) = ? ORDER BY COD"), {upperName})
        .toInt();
}

QList<UserPermissions::Permission> UserPermissions::load(int user)
{
    // The user is matched in the LEFT JOIN's condition rather than in WHERE, so every restriction
    // of this program is listed even without a row for the user, and COALESCE makes those "F".
    const RowSet rows = m_connection.select(
        QStringLiteral("SELECT R.CD_RESTRICAO, R.DESCRICAO, COALESCE(P.FL_STATUS, 'F') AS FL_STATUS FROM PARAMETROS R "
                       "LEFT JOIN USUARIO_PERMISSAO P ON P.CD_RESTRICAO = R.CD_RESTRICAO AND P.CD_USUARIO = ? "
                       "WHERE R.SISTEMA = ? ORDER BY R.DESCRICAO"),
        {user, systemNumber()});
    QList<Permission> permissions;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        Permission p;
        p.code = rows.value(i, QStringLiteral("CD_RESTRICAO")).toInt();
        p.description = rows.value(i, QStringLiteral("DESCRICAO")).toString().trimmed();
        // Anything other than exactly "T" after trimming reads as "F", so the list only ever holds
        // those two states.
        p.status = rows.value(i, QStringLiteral("FL_STATUS")).toString().trimmed() == u"T" ? QStringLiteral("T")
                                                                                           : QStringLiteral("F");
        permissions << p;
    }
    return permissions;
}

void UserPermissions::save(int user, const QList<Permission> &permissions)
{
    // Throws before anything is read or written when the caller is not a super user.
    AccessRights(m_connection, m_userCode).requireSuperUser();
    // A code of zero or less stands for no user chosen and is refused like the default user.
    if (user <= 0 || user == defaultUser()) {
        throw OperacaoRecusada(Recusa::information(
            QStringLiteral("Não é possível efetuar alterações para as permissões do Usuário Padrão da QX "
                           "Informática, verifique!"),
            Recusa::Campo::Nenhum));
    }
    Transaction transaction(m_connection);
    for (const Permission &p : permissions) {
        // Only this program's permissions: a code of another program's
        // catalogue is not this screen's to change.
        const QString status = p.status.left(1) == u"T" ? QStringLiteral("T") : QStringLiteral("F");
        // The state is reduced to "T" or "F" by its first character. The USING query yields a row
        // only when the code is in this program's catalogue, so any other code neither updates nor
        // inserts; a known code updates the user's row or inserts one when missing.
        m_connection.execute(
            QStringLiteral("MERGE INTO USUARIO_PERMISSAO P "
                           "USING (SELECT CD_RESTRICAO FROM PARAMETROS WHERE CD_RESTRICAO = ? AND SISTEMA = ?) R "
                           "ON P.CD_USUARIO = ? AND P.CD_RESTRICAO = R.CD_RESTRICAO "
                           "WHEN MATCHED THEN UPDATE SET FL_STATUS = ? "
                           "WHEN NOT MATCHED THEN INSERT (CD_USUARIO, CD_RESTRICAO, FL_STATUS) "
                           "VALUES (?, R.CD_RESTRICAO, ?)"),
            {p.code, systemNumber(), user, status, user, status});
    }
    // One commit for the whole list, so either all states are stored or none.
    transaction.commit();
}

} // namespace corvalis
