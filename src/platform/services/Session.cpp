/*
 * Keeps the workstation's connection module and the logged-in user, and creates its BaseServices
 * on the main connection with that user's code.
 */
#include "Session.h"

#include "db/TFrmConecta.h"

namespace corvalis {

Session::Session(TFrmConecta &conecta, const UserAccount &user)
    : m_conecta(conecta)
    , m_user(user)
    , m_services(std::make_unique<BaseServices>(conecta.SQLCnPrincipal(), user.code))
{ }

} // namespace corvalis
