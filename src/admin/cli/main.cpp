#include "AdminCli.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <unistd.h>

#include <memory>

int main(int argc, char *argv[])
{
    // Reports lay text out and write PDF: they need the GUI application
    // object, on the offscreen platform unless another one is asked for.
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && qstrcmp(argv[1], "report") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Nightly jobs run without a session: Qt wants a private runtime
        // folder, and says so on standard error when there is none.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            const QString runtime = QDir::temp().filePath(QStringLiteral("corvalis-runtime-%1").arg(getuid()));
            if (QDir().mkpath(runtime)) {
                QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
            }
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("corvalis-admin"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    corvalis::AdminCli cli(out, err);
    return cli.run(QCoreApplication::arguments().mid(1));
}
