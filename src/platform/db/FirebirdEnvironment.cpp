/*
 * Gives this process a Firebird configuration folder of its own under the data folder before the
 * first attach. prepare makes the folder and its lock subfolder, rewrites firebird.conf only when
 * its text differs, links the system's intl, firebird.msg and plugins.conf into it, and points
 * FIREBIRD and FIREBIRD_LOCK at it unless they are already set. exportCommands repeats those
 * variables for shell tools.
 */
#include "FirebirdEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdlib>

namespace corvalis {

namespace {

const char *const FirebirdConf = "# Written by Corvalis Internação. Several processes share embedded files.\n"
                                 "ServerMode = SuperClassic\n"
                                 "DefaultDbCachePages = 2048\n";

void linkIfMissing(const QString &target, const QString &link)
{
    // A link that already exists, even a broken one, is left alone, and nothing is linked when the
    // system file is absent.
    if (QFileInfo::exists(target) && !QFileInfo(link).isSymLink() && !QFileInfo::exists(link))
        QFile::link(target, link);
}

} // namespace

QString FirebirdEnvironment::configDir(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("firebird"));
}

QString FirebirdEnvironment::lockDir(const QString &dataDir)
{
    return QDir(configDir(dataDir)).filePath(QStringLiteral("lock"));
}

QString FirebirdEnvironment::systemRoot()
{
    const QStringList candidates = {
#ifdef CORVALIS_FIREBIRD_ROOT
        QStringLiteral(CORVALIS_FIREBIRD_ROOT),
#endif
        QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0"),
        QStringLiteral("/usr/lib/aarch64-linux-gnu/firebird/3.0"),
        QStringLiteral("/usr/lib/firebird/3.0"),
        QStringLiteral("/opt/firebird"),
    };
    for (const QString &dir : candidates) {
        // The first candidate with an intl folder wins; a build-time root, when given, is tried
        // before the usual system paths.
        if (QFileInfo::exists(dir + QStringLiteral("/intl")))
            return dir;
    }
    return {};
}

bool FirebirdEnvironment::prepare(const QString &dataDir, QString *error)
{
    const QString conf = configDir(dataDir);
    const QString locks = lockDir(dataDir);
    if (!QDir().mkpath(conf) || !QDir().mkpath(locks)) {
        if (error)
            *error = QStringLiteral("Não foi possível criar a pasta %1.").arg(conf);
        return false;
    }

    const QString confFile = conf + QStringLiteral("/firebird.conf");
    QFile existing(confFile);
    // Comparing the text first avoids rewriting an unchanged file on every start.
    const bool current = existing.open(QIODevice::ReadOnly) && existing.readAll() == FirebirdConf;
    existing.close();
    if (!current) {
        // QSaveFile writes beside the file and replaces it only on commit, so another process
        // never reads a half-written configuration.
        QSaveFile out(confFile);
        if (!out.open(QIODevice::WriteOnly) || out.write(FirebirdConf) < 0 || !out.commit()) {
            if (error)
                *error = QStringLiteral("Não foi possível gravar %1.").arg(confFile);
            return false;
        }
    }

    const QString root = systemRoot();
    if (!root.isEmpty()) {
        linkIfMissing(root + QStringLiteral("/intl"), conf + QStringLiteral("/intl"));
        linkIfMissing(root + QStringLiteral("/firebird.msg"), conf + QStringLiteral("/firebird.msg"));
        linkIfMissing(root + QStringLiteral("/plugins.conf"), conf + QStringLiteral("/plugins.conf"));
    }

    // An administrator (or a test) that already chose a configuration keeps it.
    if (qEnvironmentVariableIsEmpty("FIREBIRD"))
        qputenv("FIREBIRD", QFile::encodeName(conf));
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        qputenv("FIREBIRD_LOCK", QFile::encodeName(locks));
    return true;
}

QString FirebirdEnvironment::exportCommands()
{
    // The values are put inside single quotes, so a folder with spaces survives the shell.
    return QStringLiteral("export FIREBIRD='%1'\nexport FIREBIRD_LOCK='%2'\n")
        .arg(qEnvironmentVariable("FIREBIRD"), qEnvironmentVariable("FIREBIRD_LOCK"));
}

} // namespace corvalis
