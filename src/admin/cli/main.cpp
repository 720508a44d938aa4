#include "AdminCli.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvalis-admin"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    corvalis::AdminCli cli(out, err);
    return cli.run(QCoreApplication::arguments().mid(1));
}
