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
    // Where secrets are kept; the desktop keyring unless another is installed
    // (tests install one in memory).
    class Backend
    {
    public:
        virtual ~Backend() = default;
        // The stored text, or empty when there is none.
        virtual QString read(const QString &key) = 0;
        // False with a message when the secret could not be kept.
        virtual bool write(const QString &key, const QString &secret, QString *error) = 0;
    };

    // Installs another backend (not owned); nullptr goes back to the keyring.
    // Answers the previous one.
    static Backend *install(Backend *backend);

    // The stored password of the target's server account, or empty.
    static QString databasePassword(const DatabaseTarget &target);
    // Stores it in the keyring; false with a message when there is no keyring.
    static bool storeDatabasePassword(const DatabaseTarget &target, const QString &password, QString *error = nullptr);

    // "USUARIO@servidor/porta:arquivo", the entry's key.
    static QString keyFor(const DatabaseTarget &target);
};

} // namespace corvalis
