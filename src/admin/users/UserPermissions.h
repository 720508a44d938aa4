#pragma once

#include "data/LookupDefinition.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace corvalis {

class Connection;

// The permissions of this program (PARAMETROS of its number) granted to or
// withdrawn from one user (USUARIO_PERMISSAO), as the permissions screen
// reads and writes them. A state is one character: "T" granted, "F"
// withdrawn; a permission never recorded for the user reads "F".
class UserPermissions
{
public:
    struct Permission
    {
        int code = 0; // CD_RESTRICAO
        QString description;
        QString status; // "T" or "F"
    };

    UserPermissions(Connection &connection, int userCode);

    // The screen's "Usuário:" lookup and its search: active users only.
    static LookupDefinition userLookup();

    // The program's number (its low seven bits are what the catalogue keeps).
    static int systemNumber();

    // The code of the built-in default user (FL_QX_USER), 0 when none.
    int defaultUser();
    // Upper-cased names of the other users who have a permission of this program.
    QStringList otherUsersWithPermissions(int user);
    // The user's code by upper-cased name, 0 when none.
    int userByName(const QString &upperName);
    // The catalogue of this program with the user's states, by description.
    QList<Permission> load(int user);

    // Stores the states for the user, all in one transaction. Only a super
    // user may, and never for the built-in default user. Throws
    // OperacaoRecusada (nothing written) or DatabaseError.
    void save(int user, const QList<Permission> &permissions);

private:
    Connection &m_connection;
    int m_userCode;
};

} // namespace corvalis
