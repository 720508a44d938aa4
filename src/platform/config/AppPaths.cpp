/*
 * Resolves the workstation's data and config folders and the file paths inside them. Nothing is
 * created here.
 */
#include "AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace corvalis {

namespace {

const char16_t *const FolderName = u"corvalis-internacao";

QString fromEnvOr(const char *variable, QStandardPaths::StandardLocation location)
{
    const QString fromEnv = qEnvironmentVariable(variable);
    // A set environment variable wins and is made absolute against the current directory.
    // Otherwise the program's folder name is appended to the platform's writable location.
    if (!fromEnv.isEmpty())
        return QDir(fromEnv).absolutePath();
    return QDir(QStandardPaths::writableLocation(location)).filePath(QStringView(FolderName).toString());
}

} // namespace

QString AppPaths::dataDir()
{
    return fromEnvOr("CORVALIS_DATA_DIR", QStandardPaths::GenericDataLocation);
}

QString AppPaths::configDir()
{
    return fromEnvOr("CORVALIS_CONFIG_DIR", QStandardPaths::GenericConfigLocation);
}

QString AppPaths::connectionSettingsFile()
{
    return QDir(configDir()).filePath(QStringLiteral("conexao.json"));
}

QString AppPaths::defaultMainDatabase()
{
    return QDir(dataDir()).filePath(QStringLiteral("corvalis.fdb"));
}

QString AppPaths::defaultSusDatabase()
{
    return QDir(dataDir()).filePath(QStringLiteral("corvalis-sus.fdb"));
}

} // namespace corvalis
