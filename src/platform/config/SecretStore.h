#pragma once

#include "db/DatabaseTarget.h"

#include <QString>

namespace corvalis {

// Passwords of database accounts on a server, kept in the desktop's keyring
// (never in the settings file). ISC_PASSWORD, Firebird's own variable, is
// the fallback for machines without a keyring (servers, scripts, tests).
class SecretStore
{
public:
    // The stored password of the target's server account, or empty.
    static QString databasePassword(const DatabaseTarget &target);
    // Stores it in the keyring; false with a message when there is no keyring.
    static bool storeDatabasePassword(const DatabaseTarget &target, const QString &password, QString *error = nullptr);

private:
    static QString keyFor(const DatabaseTarget &target);
};

} // namespace corvalis
