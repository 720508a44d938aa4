/*
 * Builds a program database in two steps, and can bring an existing one up to date. create refuses
 * an embedded path that is taken or whose folder is missing, has the client library make an empty
 * file, then opens it under a fresh connection name and lets MigrationRunner apply the schema. If
 * any of that throws, the new file is dropped and the first exception is rethrown. migrate only
 * opens and migrates.
 */
#include "DatabaseCreator.h"

#include "Connection.h"
#include "DatabaseError.h"
#include "FirebirdClient.h"

#include <QAtomicInt>
#include <QFileInfo>

namespace corvalis {

namespace {

QString uniqueConnectionName(const char16_t *purpose)
{
    static QAtomicInt counter;
    // fetchAndAddRelaxed returns the value before the increment, so successive calls give
    // "criacao-0", "criacao-1" and so on, never repeating within the process.
    return QStringLiteral("%1-%2").arg(QStringView(purpose)).arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

MigrationRunner::Report DatabaseCreator::create(const DatabaseTarget &target, const SchemaScripts &scripts,
                                                const MigrationRunner::Progress &progress)
{
    if (target.isEmbedded()) {
        if (QFileInfo::exists(target.path)) {
            throw DatabaseError(QStringLiteral("Já existe um arquivo em %1.").arg(target.path),
                                DatabaseError::Kind::Configuration);
        }
        if (!QFileInfo(QFileInfo(target.path).absolutePath()).isDir()) {
            throw DatabaseError(QStringLiteral("A pasta %1 não existe.").arg(QFileInfo(target.path).absolutePath()),
                                DatabaseError::Kind::Configuration);
        }
    }
    FirebirdClient::createDatabase(target);
    try {
        Connection connection(uniqueConnectionName(u"criacao"), target);
        connection.open();
        MigrationRunner runner(connection, scripts);
        return runner.migrate(progress);
    } catch (...) {
        try {
            FirebirdClient::dropDatabase(target);
        } catch (const DatabaseError &) {
            // Keep the first failure: it is the one worth reporting.
        }
        throw;
    }
}

MigrationRunner::Report DatabaseCreator::migrate(const DatabaseTarget &target, const SchemaScripts &scripts,
                                                 const MigrationRunner::Progress &progress)
{
    Connection connection(uniqueConnectionName(u"migracao"), target);
    connection.open();
    MigrationRunner runner(connection, scripts);
    return runner.migrate(progress);
}

} // namespace corvalis
