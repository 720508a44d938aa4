#include "SecretStore.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>

namespace corvalis {

namespace {

const char16_t *const Service = u"Corvalis Internação";

} // namespace

QString SecretStore::keyFor(const DatabaseTarget &target)
{
    return target.user.toUpper() + u'@' + target.connectionString();
}

QString SecretStore::databasePassword(const DatabaseTarget &target)
{
    if (!qEnvironmentVariableIsEmpty("CORVALIS_NO_KEYRING") || !QCoreApplication::instance())
        return qEnvironmentVariable("ISC_PASSWORD");

    QKeychain::ReadPasswordJob job {QStringView(Service).toString()};
    job.setAutoDelete(false);
    job.setKey(keyFor(target));
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    if (job.error() == QKeychain::NoError && !job.textData().isEmpty())
        return job.textData();
    return qEnvironmentVariable("ISC_PASSWORD");
}

bool SecretStore::storeDatabasePassword(const DatabaseTarget &target, const QString &password, QString *error)
{
    QKeychain::WritePasswordJob job {QStringView(Service).toString()};
    job.setAutoDelete(false);
    job.setKey(keyFor(target));
    job.setTextData(password);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    if (job.error() != QKeychain::NoError) {
        if (error)
            *error = QStringLiteral("O chaveiro do sistema não está disponível (%1). "
                                    "Informe a senha pela variável ISC_PASSWORD.")
                         .arg(job.errorString());
        return false;
    }
    return true;
}

} // namespace corvalis
