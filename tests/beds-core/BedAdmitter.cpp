// A second workstation for the live board tests: admits a patient into a bed
// of the database given on the command line (a path, or host/port:path with
// the password in ISC_PASSWORD), an hour ago, and ends.
//
//   bed_admitter DATABASE ROOM BED

#include "Fixtures.h"
#include "config/AppPaths.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/FirebirdEnvironment.h"

#include <QCoreApplication>

#include <cstdio>

using namespace corvalis;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "uso: bed_admitter BANCO QUARTO LEITO\n");
        return 1;
    }
    FirebirdEnvironment::prepare(AppPaths::dataDir());
    DatabaseTarget target = DatabaseTarget::parse(args.at(1));
    target.password = qEnvironmentVariable("ISC_PASSWORD");
    try {
        Connection connection(QStringLiteral("outra-estacao"), target);
        connection.open();
        test::Fixtures(connection)
            .admit(args.at(2).toInt(), args.at(3).toInt(), QDateTime::currentDateTime().addSecs(-3600));
    } catch (const DatabaseError &error) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(error.message()), qPrintable(error.detail()));
        return 2;
    }
    return 0;
}
