#pragma once

#include <QString>

namespace corvalis {

class Connection;

// The rules every write to the user register obeys, whoever asks: only an
// active super user creates, changes, promotes, deactivates or deletes users
// (a password reset is a change: it hands over the account); nobody
// deactivates, demotes or deletes himself; and the last active super user
// stays one.
class UserAdministration
{
public:
    // One write to USUARIO: the row before (absent for a new user) and after.
    struct Change
    {
        int code = 0; // 0: a new user
        bool wasActive = false;
        bool wasSuperUser = false;
        bool active = true;
        bool superUser = false;
        bool deleting = false;
    };

    static const QString SuperUserOnly;
    static const QString SelfDeactivation;
    static const QString SelfDemotion;
    static const QString SelfDeletion;
    static const QString LastSuperUser;

    UserAdministration(Connection &connection, int actorCode);

    // The refusal the user reads, or empty text when the change may be made.
    QString refusal(const Change &change);
    // Inside the writing transaction: locks the active super users' rows (so
    // two administrators cannot each remove the other) and checks again.
    // Throws OperacaoRecusada.
    void confirm(const Change &change);

private:
    Connection &m_connection;
    int m_actor;
};

} // namespace corvalis
