/*
 * Decides whether the actor may make one write to the user register. refusal checks the rules in a
 * fixed order and answers the first refusal text that applies. confirm runs the same check again
 * inside the writing transaction, after locking the rows of the active super users.
 */
#include "UserAdministration.h"

#include "AccessRights.h"
#include "db/Connection.h"
#include "services/OperacaoRecusada.h"

namespace corvalis {

const QString UserAdministration::SuperUserOnly
    = QStringLiteral("Somente um super usuário pode incluir, alterar, desativar ou excluir usuários, verifique!");
const QString UserAdministration::SelfDeactivation
    = QStringLiteral("Não é possível desativar o usuário conectado, verifique!");
const QString UserAdministration::SelfDemotion
    = QStringLiteral("Não é possível retirar os privilégios de super usuário do usuário conectado, verifique!");
const QString UserAdministration::SelfDeletion
    = QStringLiteral("Não é possível excluir o usuário conectado, verifique!");
const QString UserAdministration::LastSuperUser
    = QStringLiteral("Deve existir ao menos um super usuário ativo, verifique!");

UserAdministration::UserAdministration(Connection &connection, int actorCode)
    : m_connection(connection)
    , m_actor(actorCode)
{ }

QString UserAdministration::refusal(const Change &change)
{
    // Checked first, so an actor who is not a super user gets SuperUserOnly whatever the change
    // is.
    if (!AccessRights(m_connection, m_actor).isSuperUser())
        return SuperUserOnly;
    // A new user (code 0) can never be the actor himself.
    const bool self = change.code > 0 && change.code == m_actor;
    if (self && change.deleting)
        return SelfDeletion;
    if (self && change.wasActive && !change.active)
        return SelfDeactivation;
    if (self && change.wasSuperUser && !change.superUser)
        return SelfDemotion;
    // An existing active super user stops being one by deletion, demotion or deactivation. For
    // example, code 5 with wasSuperUser and wasActive set and active false gives losing true.
    const bool losing = change.code > 0 && change.wasSuperUser && change.wasActive
        && (change.deleting || !change.superUser || !change.active);
    if (losing) {
        // Looks for any other active super user, leaving out the changed user because he is the
        // one losing the role.
        const bool another = m_connection
                                 .scalar(QStringLiteral("SELECT FIRST 1 1 FROM USUARIO WHERE COD <> ? "
                                                        "AND FL_SUPER_USUARIO = 'T' AND FL_ATIVO = 'T'"),
                                         {change.code})
                                 .isValid();
        if (!another)
            return LastSuperUser;
    }
    // Empty text means the change is allowed.
    return {};
}

void UserAdministration::confirm(const Change &change)
{
    // Writing the rows to themselves locks them until this transaction ends:
    // a second administrator's removal of a super user waits, then fails on
    // the conflict instead of leaving nobody in charge.
    m_connection.execute(QStringLiteral("UPDATE USUARIO SET FL_SUPER_USUARIO = FL_SUPER_USUARIO "
                                        "WHERE FL_SUPER_USUARIO = 'T' AND FL_ATIVO = 'T'"));
    // The refusal is asked after the lock, so its reads see rows that no other writer can change
    // until this transaction ends.
    const QString refused = refusal(change);
    if (!refused.isEmpty())
        throw OperacaoRecusada(Recusa::warning(refused, Recusa::Campo::Nenhum));
}

} // namespace corvalis
