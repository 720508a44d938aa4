/*
 * Takes the program from launch to its message loop, returning one of ProgramStart's exit codes at
 * the first step that fails. A --close-all run only signals the running copy and ends. Every other
 * run holds the single-copy guard, prepares the database environment, loads settings, waits for
 * the server, connects and logs in. Only then are screens registered, the session built and the
 * main window shown. Everything created here lives on the stack of run(), so the lambdas that
 * capture it by reference stay valid until QApplication::exec returns.
 */
#include "ProgramStart.h"

#include "Hl7SenderThread.h"
#include "MachineRegister.h"
#include "ReportFormPrinter.h"
#include "ScreenCatalog.h"
#include "SusExportOperations.h"
#include "TfrmModeloFormInternacao.h"
#include "TfrmPrincipal.h"
#include "config/AppPaths.h"
#include "config/ConnectionSettings.h"
#include "db/ConnectionFailure.h"
#include "db/DatabaseError.h"
#include "db/FirebirdEnvironment.h"
#include "db/ServerProbe.h"
#include "db/TFrmConecta.h"
#include "services/Session.h"
#include "system/TadpInstanceControl.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/LoginDialog.h"
#include "ui/ServerWait.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace corvalis {

namespace {

// For unattended runs (CORVALIS_DIALOGS=stderr): messages are written to
// standard error and questions take their default answer.
class StderrDialogs : public Dialogs
{
public:
    // Writes the title and text as one line on standard error; the icon and parent are ignored.
    void show(Icon, const QString &text, const QString &title, QWidget *) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    }
    // Returning the caller's default answer keeps an unattended run from ever stopping at a
    // question.
    Answer ask(const QString &text, const QString &title, Answer defaultAnswer, QWidget *, Icon) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        return defaultAnswer;
    }
};

// The clerk reads the plain message; the parser's or the engine's own line
// goes to the log only.
void reportError(const DatabaseError &error, const QString &title)
{
    // The detail is logged only when present; the message is always shown to the user.
    if (!error.detail().isEmpty())
        qWarning("%s: %s", qPrintable(error.message()), qPrintable(error.detail()));
    Dialogs::error(error.message(), title);
}

} // namespace

void ProgramStart::nameApplication()
{
    QApplication::setApplicationName(TfrmPrincipal::ApplicationTitle);
    QApplication::setOrganizationName(QStringLiteral("Corvalis"));
    // QStringLiteral needs a literal, so CORVALIS_VERSION must be defined at build time as a
    // string literal.
    QApplication::setApplicationVersion(QStringLiteral(CORVALIS_VERSION));
}

int ProgramStart::run(int &argc, char **argv)
{
    // The clock starts before the application object is built, so the "ready" time covers the
    // whole start.
    QElapsedTimer clock;
    clock.start();

    Application app(argc, argv);
    nameApplication();
    Application::loadPortuguese();

    // Declared at function scope so the installed object outlives every dialog shown during run();
    // it is installed only when the variable equals "stderr" exactly.
    StderrDialogs stderrDialogs;
    if (qEnvironmentVariable("CORVALIS_DIALOGS") == u"stderr")
        Dialogs::install(&stderrDialogs);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption closeAll(QStringLiteral("close-all"),
                                      QStringLiteral("Fecha todas as telas da cópia em execução e a encerra."));
    const QCommandLineOption user(QStringLiteral("user"),
                                  QStringLiteral("Entra como NOME; a senha é lida da entrada padrão."),
                                  QStringLiteral("NOME"));
    const QCommandLineOption exitWhenReady(QStringLiteral("exit-when-ready"),
                                           QStringLiteral("Encerra assim que a janela principal aparece."));
    const QCommandLineOption hl7Sender(QStringLiteral("hl7-sender"),
                                       QStringLiteral("Esta estação também entrega as mensagens HL7 pendentes."));
    parser.addOptions({closeAll, user, exitWhenReady, hl7Sender});
    // process() handles --help and --version itself and ends the process on an unknown option.
    parser.process(app);

    // Handled before acquire(), so it works while another copy holds the guard; a failed delivery
    // prints the error and returns SecondCopy.
    if (parser.isSet(closeAll)) {
        QString error;
        if (!TadpInstanceControl::sendCommand(TadpInstanceControl::CloseAllCommand, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return SecondCopy;
        }
        return Ok;
    }

    // Kept until run() returns, so the guard is held and commands are received for the whole
    // session.
    TadpInstanceControl instance;
    if (!instance.acquire()) {
        Dialogs::warning(TfrmPrincipal::SecondCopyWarning, TfrmPrincipal::ApplicationTitle);
        return SecondCopy;
    }

    QString envError;
    if (!FirebirdEnvironment::prepare(AppPaths::dataDir(), &envError)) {
        Dialogs::error(envError, TfrmPrincipal::ApplicationTitle);
        return Settings;
    }

    ConnectionSettings settings;
    try {
        settings = ConnectionSettings::load(AppPaths::connectionSettingsFile());
    } catch (const DatabaseError &error) {
        reportError(error, QStringLiteral("Configuração da conexão"));
        return Settings;
    }

    // The connection is opened on this thread, which every screen uses; a
    // server out of reach is waited for away from it, bounded, first.
    switch (ServerWait::untilReachable(settings.main, ServerProbe::DefaultTimeoutMs)) {
    case ServerWait::Outcome::Reachable:
        break;
    case ServerWait::Outcome::Unreachable:
        reportError(ConnectionFailure::unreachable(settings.main,
                                                   QStringLiteral("no answer from %1:%2 within %3 ms")
                                                       .arg(settings.main.host)
                                                       .arg(settings.main.port)
                                                       .arg(ServerProbe::DefaultTimeoutMs)),
                    QStringLiteral("Conexão com o banco de dados"));
        return Connection;
    // The wait was abandoned, so no message is shown, but the exit code is still Connection.
    case ServerWait::Outcome::GivenUp:
        return Connection;
    }
    TFrmConecta conecta(settings);
    try {
        conecta.conectar();
    } catch (const DatabaseError &error) {
        reportError(error, QStringLiteral("Conexão com o banco de dados"));
        return Connection;
    }

    UserAccount account;
    if (parser.isSet(user)) {
        // The password is the first line of standard input; an account that is not valid ends with
        // Login (4).
        QTextStream in(stdin);
        account = UserDirectory(conecta.SQLCnPrincipal()).authenticate(parser.value(user), in.readLine());
        if (!account.isValid()) {
            Dialogs::warning(LoginDialog::RefusalText, QStringLiteral("Acesso negado"));
            return Login;
        }
    } else {
        LoginDialog login(conecta.SQLCnPrincipal(), settings.main.displayText());
        // Cancelling the login dialog is a normal end and returns Ok, not Login.
        if (login.exec() != QDialog::Accepted)
            return Ok;
        account = login.account();
    }

    registerScreens();
    Session session(conecta, account);
    // Forms printed after an admission go to this workstation's printer.
    ReportFormPrinter formPrinter(session);
    // A static pointer to a local: it points at a live object only while run() is executing.
    TfrmModeloFormInternacao::setFormPrinter(&formPrinter);
    try {
        MachineRegister(conecta.SQLCnPrincipal()).recordThisWorkstation(account.name);
    } catch (const DatabaseError &error) {
        // The list of workstations is for support; it never stops a start.
        qWarning("%s", qPrintable(error.message()));
    }
    TfrmPrincipal frmPrincipal(session);
    // With the window as context, the connection is dropped if the window is destroyed first.
    QObject::connect(&instance, &TadpInstanceControl::commandReceived, &frmPrincipal,
                     [&frmPrincipal](const QString &command) {
                         if (command == TadpInstanceControl::CloseAllCommand)
                             frmPrincipal.closeOnRequest();
                     });
    // One workstation may deliver the HL7 outbox itself, on its own thread
    // and connection, instead of a service.
    std::unique_ptr<Hl7SenderThread> sender;
    if (parser.isSet(hl7Sender)) {
        // The thread gets the connection's target rather than the connection itself; the
        // unique_ptr destroys it only after exec returns.
        sender = std::make_unique<Hl7SenderThread>(conecta.SQLCnPrincipal().target());
        sender->start();
    }
    frmPrincipal.showMaximized();
    // A zero timeout runs this once the event loop has started, after the maximized window is
    // shown.
    QTimer::singleShot(0, &frmPrincipal, [&] {
        try {
            // Errors are reported, not rethrown, so the SUS check and the exit-when-ready step
            // still run.
            frmPrincipal.QXAfterConnect();
        } catch (const std::exception &error) {
            Application::reportException(error);
        }
        // SUS exports a previous session could not finish (the SUS database
        // was out of reach) are finished now if it can be reached; the
        // window is in use meanwhile.
        ServerProbe::ask(conecta.settings().sus, &frmPrincipal, [&conecta](bool reachable) {
            // An unreachable SUS database leaves pending exports for a later session.
            if (!reachable)
                return;
            try {
                SusExportOperations(conecta).SincronizarPendentes();
            } catch (const std::exception &error) {
                Application::reportException(error);
            }
        });
        if (parser.isSet(exitWhenReady)) {
            // nsecsElapsed is in nanoseconds: 1234567890 ns prints "ready 1234.6 ms".
            std::printf("ready %.1f ms\n", double(clock.nsecsElapsed()) / 1e6);
            std::fflush(stdout);
            // quit() makes exec return 0, so a timing run ends with Ok.
            QApplication::quit();
        }
    });
    // exec's return value becomes the process exit code.
    return QApplication::exec();
}

} // namespace corvalis
