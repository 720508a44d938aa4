/*
 * Keeps database passwords in the desktop keyring through QtKeychain, one entry per user and
 * connection string, and falls back to ISC_PASSWORD when reading. Calls go to a backend set
 * through install, otherwise to a process-wide KeyringBackend. Each keyring job runs to the end in
 * a local event loop before the call returns.
 */
#include "SecretStore.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>

namespace corvalis {

namespace {

const char16_t *const Service = u"Corvalis Internação";

// The desktop keyring through QtKeychain (Secret Service, KWallet...).
class KeyringBackend : public SecretStore::Backend
{
public:
    QString read(const QString &key) override
    {
        // Both an unavailable keyring and a failed job read as empty text, which databasePassword
        // turns into the environment fallback.
        if (!available())
            return {};
        QKeychain::ReadPasswordJob job {QStringView(Service).toString()};
        // The job lives on the stack, so it must not delete itself once finished.
        job.setAutoDelete(false);
        job.setKey(key);
        run(job);
        return job.error() == QKeychain::NoError ? job.textData() : QString();
    }

    bool write(const QString &key, const QString &secret, QString *error) override
    {
        QString why;
        if (available()) {
            QKeychain::WritePasswordJob job {QStringView(Service).toString()};
            job.setAutoDelete(false);
            job.setKey(key);
            job.setTextData(secret);
            run(job);
            if (job.error() == QKeychain::NoError)
                return true;
            why = job.errorString();
        } else {
            why = QStringLiteral("desativado nesta estação");
        }
        if (error)
            *error = QStringLiteral("O chaveiro do sistema não está disponível (%1). "
                                    "Informe a senha pela variável ISC_PASSWORD.")
                         .arg(why);
        return false;
    }

private:
    static bool available()
    {
        // The event loop that run waits in needs a QCoreApplication, and any non-empty
        // CORVALIS_NO_KEYRING turns the keyring off.
        return qEnvironmentVariableIsEmpty("CORVALIS_NO_KEYRING") && QCoreApplication::instance();
    }

    static void run(QKeychain::Job &job)
    {
        QEventLoop loop;
        // Connected before start so that finished is caught, and exec then blocks until it
        // arrives.
        QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        job.start();
        loop.exec();
    }
};

KeyringBackend &keyring()
{
    static KeyringBackend backend;
    return backend;
}

SecretStore::Backend *&installed()
{
    static SecretStore::Backend *backend = nullptr;
    return backend;
}

SecretStore::Backend &current()
{
    return installed() ? *installed() : keyring();
}

} // namespace

SecretStore::Backend *SecretStore::install(Backend *backend)
{
    Backend *previous = installed();
    // Answers the previous backend so the caller can put it back, and null goes back to the
    // keyring.
    installed() = backend;
    return previous;
}

QString SecretStore::keyFor(const DatabaseTarget &target)
{
    // The user is upper-cased, so CORVALIS and corvalis on one connection string share an entry.
    return target.user.toUpper() + u'@' + target.connectionString();
}

QString SecretStore::databasePassword(const DatabaseTarget &target)
{
    const QString stored = current().read(keyFor(target));
    return stored.isEmpty() ? qEnvironmentVariable("ISC_PASSWORD") : stored;
}

bool SecretStore::storeDatabasePassword(const DatabaseTarget &target, const QString &password, QString *error)
{
    return current().write(keyFor(target), password, error);
}

} // namespace corvalis
