// Another workstation for the event tests: commits COUNT transactions, each
// posting TABELA_LEITOS, into the database given on the command line (a path,
// or host/port:path with the password in ISC_PASSWORD), and ends.
//
//   event_poster DATABASE COUNT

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
    if (args.size() != 3) {
        std::fprintf(stderr, "uso: event_poster BANCO QUANTIDADE\n");
        return 1;
    }
    FirebirdEnvironment::prepare(AppPaths::dataDir());
    DatabaseTarget target = DatabaseTarget::parse(args.at(1));
    target.password = qEnvironmentVariable("ISC_PASSWORD");
    const int count = args.at(2).toInt();
    try {
        Connection connection(QStringLiteral("avisos"), target);
        connection.open();
        for (int i = 0; i < count; ++i) {
            Transaction t(connection);
            connection.executeDefinition(QStringLiteral("EXECUTE BLOCK AS BEGIN POST_EVENT 'TABELA_LEITOS'; END"));
            t.commit();
        }
    } catch (const DatabaseError &error) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(error.message()), qPrintable(error.detail()));
        return 2;
    }
    return 0;
}
