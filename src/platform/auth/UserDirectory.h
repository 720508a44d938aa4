#pragma once

#include <QString>

namespace corvalis {

class Connection;

struct UserAccount
{
    int code = 0;
    QString name;
    bool superUser = false;
    bool isValid() const { return code > 0; }
};

// The users of USUARIO. Passwords are kept only as Argon2id hashes.
class UserDirectory
{
public:
    explicit UserDirectory(Connection &connection);

    // The active user whose name (any case) and password match; an invalid
    // account otherwise. Whether the name or the password was wrong is not
    // told, and both refusals take the same time.
    UserAccount authenticate(const QString &name, const QString &password);

    // Creates a user and answers its code. Throws DatabaseError (a name in use).
    int createUser(const QString &name, const QString &password, bool superUser);
    void setPassword(int code, const QString &password);
    // Removes the password: the user must be given a new one before login.
    void clearPassword(int code);
    UserAccount find(const QString &name);
    UserAccount find(int code);
    int count();

private:
    UserAccount read(const QString &where, const QVariant &value);

    Connection &m_connection;
};

} // namespace corvalis
