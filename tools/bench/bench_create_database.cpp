// Creating an empty Firebird file, and creating one with the whole schema.

#include "BenchClock.h"

#include "config/AppPaths.h"
#include "db/Connection.h"
#include "db/DatabaseCreator.h"
#include "db/FirebirdClient.h"
#include "db/FirebirdEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

using namespace corvalis;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    FirebirdEnvironment::prepare(AppPaths::dataDir());
    QTemporaryDir dir;
    const int runs = 5;
    // n gives every created file a new name across the first two measurements.
    int n = 0;
    std::printf("Database creation (embedded, %s)\n", qPrintable(dir.path()));
    // This creates an empty file through the client library, with no schema applied.
    bench::measure(QStringLiteral("CREATE DATABASE only (client library)"), runs, [&] {
        DatabaseTarget t;
        t.path = dir.filePath(QStringLiteral("vazio%1.fdb").arg(n++));
        FirebirdClient::createDatabase(t);
    });
    bench::measure(QStringLiteral("create + full migration (tables, procedures, seeds)"), runs, [&] {
        DatabaseTarget t;
        t.path = dir.filePath(QStringLiteral("completo%1.fdb").arg(n++));
        DatabaseCreator::create(t, SchemaScripts::mainDatabase());
    });
    // Every run migrates the same file, the last one the full creation made (named with n - 1). It
    // is already current, so this times the check alone.
    bench::measure(QStringLiteral("migrate an up-to-date database (nothing to do)"), runs, [&] {
        DatabaseTarget t;
        t.path = dir.filePath(QStringLiteral("completo%1.fdb").arg(n - 1));
        DatabaseCreator::migrate(t, SchemaScripts::mainDatabase());
    });
    return 0;
}
