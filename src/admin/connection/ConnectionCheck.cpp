/*
 * Handles connection settings without a screen. test() opens a throwaway connection and runs a
 * trivial query, turning any DatabaseError into its message. store() checks the right, writes the
 * settings file, then puts each eligible server password in the keyring and collects the keyring's
 * errors.
 */
#include "ConnectionCheck.h"

#include "auth/AccessRights.h"
#include "config/SecretStore.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"

#include <QAtomicInt>

namespace corvalis {

QString ConnectionCheck::test(const DatabaseTarget &target)
{
    static QAtomicInt counter;
    try {
        // The atomic counter gives each test connection its own name ("FBCONNECTION-0",
        // "FBCONNECTION-1", ...), so tests that overlap never reuse a name.
        Connection connection(QStringLiteral("FBCONNECTION-%1").arg(counter.fetchAndAddRelaxed(1)), target);
        connection.open();
        // The query runs after open(), so a failure on the first statement is also reported as the
        // test's result.
        connection.scalar(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
        connection.close();
    } catch (const DatabaseError &error) {
        return error.message();
    }
    return {};
}

QStringList ConnectionCheck::store(const ConnectionSettings &settings, const QString &file, Connection &connection,
                                   int userCode)
{
    AccessRights(connection, userCode).require(AccessRights::Right::ConnectionSettings);
    settings.save(file);
    QStringList problems;
    // Only targets that are valid, not embedded and carry a password are stored. The same error
    // from several targets is reported once, because removeDuplicates() runs afterwards.
    for (const DatabaseTarget *target : {&settings.main, &settings.sus, &settings.cih}) {
        if (!target->isValid() || target->isEmbedded() || target->password.isEmpty())
            continue;
        QString error;
        if (!SecretStore::storeDatabasePassword(*target, target->password, &error))
            problems << error;
    }
    problems.removeDuplicates();
    return problems;
}

} // namespace corvalis
