// Makes the template databases the tests copy: run once per test run, as
// the first (fixture) test.

#include "TestDatabase.h"

#include "DemoHospital.h"
#include "auth/UserDirectory.h"
#include "db/Connection.h"
#include "db/DatabaseCreator.h"
#include "db/DatabaseError.h"
#include "db/FirebirdClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

using namespace corvalis;

// Removes any old file so create starts clean, creates the main schema and turns off forced writes
// before connecting.
static void make(const QString &path, bool demo)
{
    QFile::remove(path);
    DatabaseTarget target;
    target.path = path;
    DatabaseCreator::create(target, SchemaScripts::mainDatabase());
    // Test copies are thrown away: no sync to disk at every commit.
    FirebirdClient::setForcedWrites(target, false);
    Connection connection(QStringLiteral("modelo"), target);
    connection.open();
    // The test admin is created before the demo data, on the same connection.
    UserDirectory(connection).createUser(test::TestDatabase::AdminName, test::TestDatabase::AdminPassword, true);
    // Only the demo template gets the demo hospital; "vazio.fdb" keeps just the schema and the
    // admin.
    if (demo)
        DemoHospital(connection).fill();
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    try {
        test::TestDatabase::prepareEnvironment();
        const QDir dir(test::TestDatabase::templatesDir());
        QDir().mkpath(dir.path());
        make(dir.filePath(QStringLiteral("vazio.fdb")), false);
        make(dir.filePath(QStringLiteral("demo.fdb")), true);
        // The SUS template gets only its schema and the forced-writes change: no connection and no
        // admin user.
        DatabaseTarget sus;
        sus.path = dir.filePath(QStringLiteral("sus.fdb"));
        QFile::remove(sus.path);
        DatabaseCreator::create(sus, SchemaScripts::susDatabase());
        FirebirdClient::setForcedWrites(sus, false);
    } catch (const DatabaseError &error) {
        // Any DatabaseError stops the run with exit code 1 after printing its message and detail;
        // templates already made stay on disk.
        std::fprintf(stderr, "%s\n%s\n", qPrintable(error.message()), qPrintable(error.detail()));
        return 1;
    }
    std::printf("templates ready in %s\n", qPrintable(test::TestDatabase::templatesDir()));
    return 0;
}
