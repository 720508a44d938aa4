// A second workstation process for the shared-database tests: writes COUNT
// patients, one transaction each, into the database given on the command
// line (a path, or host/port:path with the password in ISC_PASSWORD). Each
// patient carries the log entry written in its transaction, so a consistent
// copy of the database (a backup) holds as many entries as patients of a tag.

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
        std::fprintf(stderr, "uso: shared_database_writer BANCO QUANTIDADE MARCA\n");
        return 1;
    }
    FirebirdEnvironment::prepare(AppPaths::dataDir());
    DatabaseTarget target = DatabaseTarget::parse(args.at(1));
    target.password = qEnvironmentVariable("ISC_PASSWORD");
    const int count = args.at(2).toInt();
    const QString tag = args.at(3);
    try {
        Connection connection(QStringLiteral("escritor"), target);
        connection.open();
        for (int i = 0; i < count; ++i) {
            const QString text = QStringLiteral("%1 %2").arg(tag).arg(i);
            Transaction t(connection);
            const int log = connection
                                .scalar(QStringLiteral("INSERT INTO LOG_SISTEMA (CD_LOG, DT_LOG, DESCRICAO) VALUES "
                                                       "(NEXT VALUE FOR GEN_LOG_SISTEMA_ID, CURRENT_TIMESTAMP, ?) "
                                                       "RETURNING CD_LOG"),
                                        {text})
                                .toInt();
            connection.execute(QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME, CD_LOG) "
                                              "VALUES (NEXT VALUE FOR GEN_CLIENTES_ID, ?, ?)"),
                               {text, log});
            t.commit();
        }
    } catch (const DatabaseError &error) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(error.message()), qPrintable(error.detail()));
        return 2;
    }
    return 0;
}
