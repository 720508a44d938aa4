#pragma once

#include "BaseServices.h"
#include "auth/UserDirectory.h"

#include <memory>

namespace corvalis {

class TFrmConecta;

// The connected workstation: the connection module, the user who logged in
// and the base services on the main database.
class Session
{
public:
    Session(TFrmConecta &conecta, const UserAccount &user);

    TFrmConecta &conecta() const { return m_conecta; }
    const UserAccount &user() const { return m_user; }
    int GetUserConnected() const { return m_user.code; }
    BaseServices &services() { return *m_services; }

private:
    TFrmConecta &m_conecta;
    UserAccount m_user;
    std::unique_ptr<BaseServices> m_services;
};

} // namespace corvalis
