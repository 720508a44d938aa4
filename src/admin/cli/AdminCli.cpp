/*
 * Implements the corvalis-admin command line. run handles help, prepares the Firebird environment
 * and dispatches the first argument to one method per command. Any DatabaseError that escapes a
 * command becomes a message and an exit code. Each command parses its own arguments, refuses
 * options it does not take, and resolves the main and SUS databases from the arguments or this
 * workstation's settings. It then fills in a server password before connecting. Output goes to the
 * two streams given at construction, and progress for long imports comes from terminalProgress.
 */
#include "AdminCli.h"

#include "AdminExitCode.h"
#include "BrasindiceImport.h"
#include "DemoHistory.h"
#include "DemoHospital.h"
#include "DemoOldSystem.h"
#include "DemoSigtap.h"
#include "ImportProgress.h"
#include "ImportRefused.h"
#include "PasswordPrompt.h"
#include "ReportCommand.h"
#include "TQXImportaTabelaUnificada.h"
#include "auth/PasswordPolicy.h"
#include "auth/UserDirectory.h"
#include "config/AppPaths.h"
#include "config/ConnectionSettings.h"
#include "config/SecretStore.h"
#include "db/Connection.h"
#include "db/DatabaseCreator.h"
#include "db/DatabaseError.h"
#include "db/FirebirdClient.h"
#include "db/FirebirdEnvironment.h"
#include "db/TFrmConecta.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace corvalis {

namespace {

// One command's parsed arguments. unknown holds an unrecognised or value-less option, and given
// keeps every dash-led token, so notAccepted can also refuse known options that a command does not
// take.
struct Options
{
    QStringList positional;
    QString sus;
    QString adminUser = QStringLiteral("admin");
    QString dbUser;
    bool demo = false;
    bool passwordStdin = false;
    bool quiet = false;
    QString unknown;
    QStringList given; // the options named, in order
};

Options parse(const QStringList &args)
{
    Options o;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // Recorded before its meaning is known: a lone "-" is not listed, while -x or --foo is.
        if (a.startsWith(u"-") && a.size() > 1)
            o.given << a;
        // An option's value is never another option: "--sus --demo" lacks the path.
        auto value = [&](QString &into) {
            // Takes the next token as the value and skips over it. When there is none, or it
            // starts with "--", the option itself becomes unknown: "create --sus" and "create
            // --sus --demo" both report --sus.
            if (i + 1 < args.size() && !args.at(i + 1).startsWith(u"--"))
                into = args.at(++i);
            else
                o.unknown = a;
        };
        // Known flags set their fields. Any other token starting with "--" becomes unknown. The
        // rest are positional, including a single-dash token such as -x, which is also in given
        // for notAccepted to refuse.
        if (a == u"--demo")
            o.demo = true;
        else if (a == u"--password-stdin")
            o.passwordStdin = true;
        else if (a == u"--quiet" || a == u"-q")
            o.quiet = true;
        else if (a == u"--sus")
            value(o.sus);
        else if (a == u"--admin-user")
            value(o.adminUser);
        else if (a == u"--db-user")
            value(o.dbUser);
        else if (a.startsWith(u"--"))
            o.unknown = a;
        else
            o.positional << a;
    }
    return o;
}

// The first option a command does not take ("status --bogus"), or empty.
QString notAccepted(const Options &o, const QStringList &accepted)
{
    // A parse problem is reported first. After that, the first given option outside the accepted
    // list is reported, with -q allowed wherever --quiet is: "status -q" passes, and "status
    // --demo" returns --demo.
    if (!o.unknown.isEmpty())
        return o.unknown;
    for (const QString &option : o.given) {
        if (!accepted.contains(option) && !(option == u"-q" && accepted.contains(QStringLiteral("--quiet"))))
            return option;
    }
    return {};
}

int exitCodeFor(const DatabaseError &error)
{
    // A create that found a database there, whoever noticed it (this
    // program, or the server refusing to create over a file).
    if (error.message().startsWith(u"Já existe"))
        return ExitExists;
    // Past the message check, the kind decides. Schema errors mentioning "mais nova" give
    // ExitNewerSchema, and other Schema errors give ExitDatabase. Configuration errors give
    // ExitSettings unless their message contains "Já existe", and every other kind gives
    // ExitDatabase.
    switch (error.kind()) {
    case DatabaseError::Kind::Schema:
        return error.message().contains(u"mais nova") ? ExitNewerSchema : ExitDatabase;
    case DatabaseError::Kind::Configuration:
        return error.message().contains(u"Já existe") ? ExitExists : ExitSettings;
    default:
        return ExitDatabase;
    }
}

QString susPathBeside(const QString &mainPath)
{
    const QFileInfo info(mainPath);
    const QString name = info.completeBaseName() + QStringLiteral("-sus.") + info.suffix();
    const QString dir = info.path();
    return dir == u"." && !mainPath.contains(u'/') ? name : dir + u'/' + name;
}

QString usageText()
{
    // The %1 and %2 placeholders are filled by the arg calls below: the minimum password length
    // and the report command's own usage lines, which sit just before --help.
    return QStringLiteral("Uso:\n"
                          "  corvalis-admin create [CAMINHO] [--sus CAMINHO_SUS] [--demo] [--admin-user NOME]\n"
                          "                        [--db-user USUARIO] [--password-stdin] [--quiet]\n"
                          "  corvalis-admin migrate [CAMINHO] [--sus CAMINHO_SUS] [--db-user USUARIO] [--quiet]\n"
                          "  corvalis-admin status [--quiet]\n"
                          "  corvalis-admin passwd [CAMINHO] USUARIO [--password-stdin] [--quiet]\n"
                          "  corvalis-admin backup PASTA [--quiet]\n"
                          "  corvalis-admin restore ARQUIVO NOVO_CAMINHO [--password-stdin] [--quiet]\n"
                          "  corvalis-admin env\n"
                          "  corvalis-admin import-sigtap ARQUIVO.zip [CAMINHO] [--quiet]\n"
                          "  corvalis-admin import-prices ARQUIVO.txt [CAMINHO] [--quiet]\n"
                          "  corvalis-admin statistics --year ANO [--month MES] [CAMINHO] [--quiet]\n"
                          "  corvalis-admin hl7-send [CAMINHO] [--once] [--quiet]\n"
                          "%2"
                          "  corvalis-admin --help\n"
                          "CAMINHO é um arquivo (banco embarcado) ou servidor/porta:arquivo.\n"
                          "Sem CAMINHO, usa os bancos das configurações desta estação.\n"
                          "backup grava qxdados.fbk (banco principal) e hospital.fbk (faturamento SUS) na PASTA;\n"
                          "restore cria um banco novo a partir do ARQUIVO e o confere antes de dizer que terminou.\n"
                          "Senhas têm no mínimo %1 caracteres e nunca são passadas na linha de comando:\n"
                          "a do servidor vem do chaveiro ou de ISC_PASSWORD, ou é perguntada.\n"
                          "Códigos de saída: 0 feito; 1 argumentos errados; 2 erro do banco ou do servidor;\n"
                          "3 banco mais novo que o programa; 4 banco/usuário inexistente; 5 banco precisa de migrate;\n"
                          "6 create encontrou um banco no lugar; 7 configurações inutilizáveis;\n"
                          "8 o arquivo importado ou os valores do relatório foram recusados e nada foi gravado;\n"
                          "9 o arquivo do relatório não pôde ser gravado;\n"
                          "10 hl7-send --once: algum destino não recebeu o que tinha pendente.\n"
                          "hl7-send entrega as mensagens HL7 pendentes aos destinos configurados e segue\n"
                          "entregando até receber SIGTERM ou SIGINT (com --once, uma passada só).\n")
        .arg(PasswordPolicy::MinimumLength)
        .arg(ReportCommand::usageText());
}

} // namespace

AdminCli::AdminCli(QTextStream &out, QTextStream &err)
    : m_out(out)
    , m_err(err)
{ }

int AdminCli::usage(const QString &problem)
{
    // Problems and usage go to the error stream and always return ExitUsage; only help writes to
    // standard output, with ExitOk.
    if (!problem.isEmpty())
        m_err << problem << '\n';
    m_err << usageText();
    m_err.flush();
    return ExitUsage;
}

int AdminCli::help()
{
    m_out << usageText();
    m_out.flush();
    return ExitOk;
}

int AdminCli::run(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return usage();
    // Help is checked first, anywhere in the arguments, so "create --help" prints usage without
    // preparing the Firebird environment.
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))
        || arguments.first() == u"help")
        return help();
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);

    QString envError;
    // The environment is prepared before every command, including env and an unknown name; failing
    // to prepare it ends with ExitSettings.
    if (!FirebirdEnvironment::prepare(AppPaths::dataDir(), &envError)) {
        m_err << envError << '\n';
        return ExitSettings;
    }

    try {
        if (command == u"create")
            return create(rest);
        if (command == u"migrate")
            return migrate(rest);
        if (command == u"status")
            return status(rest);
        if (command == u"passwd")
            return passwd(rest);
        if (command == u"env")
            return env();
        if (command == u"backup")
            return backup(rest);
        if (command == u"restore")
            return restore(rest);
        if (command == u"report")
            return report(rest);
        if (command == u"import-sigtap")
            return importSigtap(rest);
        if (command == u"import-prices")
            return importPrices(rest);
        if (command == u"statistics")
            return statistics(rest);
        if (command == u"hl7-send")
            return hl7Send(rest);
    } catch (const DatabaseError &error) {
        m_err << error.message() << '\n';
        if (!error.detail().isEmpty())
            m_err << error.detail() << '\n';
        m_err.flush();
        return exitCodeFor(error);
    }
    // Reached only when no command name matched.
    return usage(QStringLiteral("Comando desconhecido: %1").arg(command));
}

bool AdminCli::targets(const QStringList &positional, const QString &susOption, DatabaseTarget &main,
                       DatabaseTarget &sus, int &exitCode)
{
    // With no path, both targets come from the saved connection settings, and --sus replaces only
    // the SUS target. Settings that cannot be loaded set exitCode to ExitSettings.
    if (positional.isEmpty()) {
        try {
            const ConnectionSettings settings = ConnectionSettings::load(AppPaths::connectionSettingsFile());
            main = settings.main;
            sus = settings.sus;
        } catch (const DatabaseError &error) {
            m_err << error.message() << '\n';
            exitCode = ExitSettings;
            return false;
        }
        if (!susOption.isEmpty())
            sus = DatabaseTarget::parse(susOption);
        return true;
    }
    main = DatabaseTarget::parse(positional.first());
    // Embedded paths are made absolute against the current directory, so the messages show the
    // full file path.
    if (main.isEmbedded())
        main.path = QFileInfo(main.path).absoluteFilePath();
    if (!susOption.isEmpty()) {
        sus = DatabaseTarget::parse(susOption);
        if (sus.isEmbedded())
            sus.path = QFileInfo(sus.path).absoluteFilePath();
    } else {
        // Without --sus, the SUS target copies the main one (server, user) and only its path
        // changes: /d/qx.fdb becomes /d/qx-sus.fdb.
        sus = main;
        sus.path = susPathBeside(main.path);
    }
    return true;
}

bool AdminCli::withServerPassword(DatabaseTarget &target, bool fromStdin)
{
    // Embedded databases need no server password. Otherwise the keyring or ISC_PASSWORD is tried,
    // then a prompt. An empty answer prints the prompt's error and returns false, which callers
    // turn into ExitUsage.
    if (target.isEmbedded())
        return true;
    // The workstation's keyring, else ISC_PASSWORD.
    target.password = SecretStore::databasePassword(target);
    if (!target.password.isEmpty())
        return true;
    QString error;
    target.password = PasswordPrompt::read(
        QStringLiteral("Senha do usuário %1 no servidor %2").arg(target.user, target.host), false, fromStdin, &error);
    if (target.password.isEmpty()) {
        m_err << error << '\n';
        return false;
    }
    return true;
}

int AdminCli::create(const QStringList &args)
{
    const Options o = parse(args);
    const QString refused
        = notAccepted(o,
                      {QStringLiteral("--sus"), QStringLiteral("--demo"), QStringLiteral("--admin-user"),
                       QStringLiteral("--db-user"), QStringLiteral("--password-stdin"), QStringLiteral("--quiet")});
    // More than one positional argument is refused, naming the last: "create a.fdb b.fdb" reports
    // b.fdb.
    if (!refused.isEmpty() || o.positional.size() > 1)
        return usage(QStringLiteral("Argumento inválido: %1").arg(refused.isEmpty() ? o.positional.last() : refused));

    DatabaseTarget main;
    DatabaseTarget sus;
    int code = ExitOk;
    if (!targets(o.positional, o.sus, main, sus, code))
        return code;
    // --db-user sets the account for both databases.
    if (!o.dbUser.isEmpty())
        main.user = sus.user = o.dbUser;
    // The folders of embedded files are created up front, before any check or creation.
    if (main.isEmbedded())
        QDir().mkpath(QFileInfo(main.path).absolutePath());
    if (sus.isEmbedded())
        QDir().mkpath(QFileInfo(sus.path).absolutePath());
    if (!withServerPassword(main, o.passwordStdin))
        return ExitUsage;
    // A SUS database on the main database's server reuses its password instead of asking again. An
    // embedded SUS target goes to withServerPassword, which returns true at once.
    if (!sus.isEmbedded() && sus.host == main.host)
        sus.password = main.password;
    else if (!withServerPassword(sus, o.passwordStdin))
        return ExitUsage;

    // Both databases are checked before the administrator password is asked for or anything is
    // created, so a refusal changes nothing.
    for (const DatabaseTarget *target : {&main, &sus}) {
        if (exists(*target)) {
            m_err << QStringLiteral("Já existe um banco em %1; nada foi alterado.").arg(target->displayText()) << '\n';
            return ExitExists;
        }
    }

    // An empty or too-short password ends with ExitUsage before any database exists.
    const QString adminPassword
        = newPassword(QStringLiteral("Senha do administrador %1").arg(o.adminUser), o.passwordStdin);
    if (adminPassword.isEmpty())
        return ExitUsage;

    // The main database is created outside the try, so a failure there has nothing to undo and the
    // error goes to run. From here on, any failure drops what was made.
    const MigrationRunner::Report report = DatabaseCreator::create(main, SchemaScripts::mainDatabase());
    // Tells the cleanup below whether this run created the SUS database, so only then is it
    // dropped.
    bool susCreated = false;
    try {
        DatabaseCreator::create(sus, SchemaScripts::susDatabase());
        susCreated = true;
        // Months of history are thousands of commits: no sync to disk at each
        // one while they are made (a failure drops the files anyway); the
        // databases are made safe again below.
        if (o.demo) {
            // Forced writes are switched back on after the try, so on success both databases end
            // with them on.
            FirebirdClient::setForcedWrites(main, false);
            FirebirdClient::setForcedWrites(sus, false);
        }
        Connection connection(QStringLiteral("admin-criacao"), main);
        connection.open();
        // The returned code is passed to DemoHistory below.
        const int admin = UserDirectory(connection).createUser(o.adminUser, adminPassword, true);
        if (o.demo) {
            if (!o.quiet)
                m_out << "Preenchendo os cadastros de demonstração...\n";
            DemoHospital(connection).fill();
            if (!o.quiet) {
                m_out << "Gerando meses de internações, transferências, altas e retornos...\n";
                m_out.flush();
            }
            // Through the desk's own operations, on both databases.
            ConnectionSettings settings;
            settings.main = main;
            settings.sus = sus;
            // TFrmConecta is given these settings rather than the saved ones, so the history is
            // written into the databases just created.
            TFrmConecta conecta(settings, QStringLiteral("admin-demo"));
            conecta.conectar();
            const DemoHistory::Resumo h = DemoHistory(conecta, admin).gerar();
            if (!o.quiet)
                m_out << QStringLiteral("%1 internações, %2 transferências, %3 altas (%4 óbitos, %5 remoções), "
                                        "%6 retornos, %7 cancelamentos; %8 internados agora.\n")
                             .arg(h.internacoes)
                             .arg(h.transferencias)
                             .arg(h.altas)
                             .arg(h.obitos)
                             .arg(h.remocoes)
                             .arg(h.retornos)
                             .arg(h.cancelamentos)
                             .arg(h.internados);
            // Years of the previous system, before the history above starts.
            const int oldAdmissions = DemoOldSystem(connection).fill(QDate::currentDate().addMonths(-3).year());
            if (!o.quiet)
                m_out << QStringLiteral("%1 internações do sistema anterior.\n").arg(oldAdmissions);
            // So that a first discharge finds its CIDs and procedures.
            if (!o.quiet) {
                m_out << "Importando a tabela unificada de procedimentos do SUS...\n";
                m_out.flush();
            }
            const QString competencia = DemoSigtap::import(connection, terminalProgress(o.quiet));
            if (!o.quiet)
                m_out << QStringLiteral("Tabela unificada da competência %1 importada.\n").arg(competencia);
        }
    } catch (...) {
        // All or nothing: a database without its administrator or its SUS
        // companion is no use.
        for (const DatabaseTarget *created : {&main, susCreated ? &sus : nullptr}) {
            // main is always dropped. SUS is dropped only if created, and a null pointer stands in
            // otherwise. A drop failure is swallowed, so the original exception is the one
            // rethrown.
            try {
                if (created)
                    FirebirdClient::dropDatabase(*created);
            } catch (const DatabaseError &) {
                // The first failure is the one worth reporting.
            }
        }
        // A rethrown DatabaseError reaches run and becomes an exit code.
        throw;
    }
    if (o.demo) {
        FirebirdClient::setForcedWrites(main, true);
        FirebirdClient::setForcedWrites(sus, true);
    }
    if (!o.quiet) {
        // toVersion is the schema version the main database reached on creation.
        m_out << QStringLiteral("Banco criado na versão %1: %2\n").arg(report.toVersion).arg(main.displayText());
        m_out << QStringLiteral("Banco do faturamento SUS: %1\n").arg(sus.displayText());
        m_out << QStringLiteral("Administrador: %1\n").arg(o.adminUser);
    }
    m_out.flush();
    return ExitOk;
}

int AdminCli::migrate(const QStringList &args)
{
    const Options o = parse(args);
    const QString refused = notAccepted(o,
                                        {QStringLiteral("--sus"), QStringLiteral("--db-user"),
                                         QStringLiteral("--password-stdin"), QStringLiteral("--quiet")});
    if (!refused.isEmpty() || o.positional.size() > 1)
        return usage(QStringLiteral("Argumento inválido: %1").arg(refused.isEmpty() ? o.positional.last() : refused));
    DatabaseTarget main;
    DatabaseTarget sus;
    int code = ExitOk;
    if (!targets(o.positional, o.sus, main, sus, code))
        return code;
    if (!o.dbUser.isEmpty())
        main.user = sus.user = o.dbUser;
    if (!withServerPassword(main, o.passwordStdin))
        return ExitUsage;
    // A SUS database on the main database's server reuses its password.
    if (!sus.isEmbedded() && sus.host == main.host)
        sus.password = main.password;

    // The main database is migrated first; an error thrown here leaves the SUS database untouched.
    const MigrationRunner::Report report = DatabaseCreator::migrate(main, SchemaScripts::mainDatabase());
    if (!o.quiet) {
        m_out << QStringLiteral("%1: versão %2 -> %3 (%4 migrações, %5 rotinas)\n")
                     .arg(main.displayText())
                     .arg(report.fromVersion)
                     .arg(report.toVersion)
                     .arg(report.migrationsApplied)
                     .arg(report.routinesApplied);
    }
    // A missing embedded SUS file is skipped without error, so the command can still end with
    // ExitOk. A server SUS target is always migrated.
    if (!sus.isEmbedded() || QFileInfo::exists(sus.path)) {
        const MigrationRunner::Report susReport = DatabaseCreator::migrate(sus, SchemaScripts::susDatabase());
        if (!o.quiet) {
            m_out << QStringLiteral("%1: versão %2 -> %3\n")
                         .arg(sus.displayText())
                         .arg(susReport.fromVersion)
                         .arg(susReport.toVersion);
        }
    }
    m_out.flush();
    return ExitOk;
}

int AdminCli::status(const QStringList &args)
{
    const Options o = parse(args);
    const QString refused = notAccepted(o, {QStringLiteral("--quiet")});
    // status takes no path, so targets always reads this workstation's settings.
    if (!refused.isEmpty() || !o.positional.isEmpty())
        return usage(QStringLiteral("Argumento inválido: %1").arg(refused.isEmpty() ? o.positional.first() : refused));
    DatabaseTarget main;
    DatabaseTarget sus;
    int code = ExitOk;
    if (!targets(o.positional, o.sus, main, sus, code))
        return code;

    // Both databases are told; the exit code is the first problem found.
    int result = ExitOk;
    // target is taken by value, so the password filled in for one check does not change main or
    // sus.
    const auto report = [&](DatabaseTarget target, const QString &label, const SchemaScripts &scripts) {
        int outcome = ExitOk;
        if (target.isEmbedded() && !QFileInfo::exists(target.path)) {
            if (!o.quiet)
                m_out << QStringLiteral("%1: não há banco em %2.\n").arg(label, target.path);
            outcome = ExitNotFound;
        } else {
            // Its result is ignored; a failure to connect is caught below and sets the outcome.
            withServerPassword(target, false);
            try {
                Connection connection(QStringLiteral("admin-status"), target);
                connection.open();
                MigrationRunner runner(connection, scripts);
                const int database = runner.databaseVersion();
                const int program = runner.programVersion();
                if (!o.quiet) {
                    m_out << QStringLiteral("%1: %2: versão %3 (programa: %4)\n")
                                 .arg(label, target.displayText())
                                 .arg(database)
                                 .arg(program);
                }
                // For example, database 12 with program 14 gives ExitOutdated, 15 with 14 gives
                // ExitNewerSchema, and equal versions give ExitOk.
                outcome = database > program ? ExitNewerSchema : database < program ? ExitOutdated : ExitOk;
            } catch (const DatabaseError &error) {
                if (!o.quiet)
                    m_err << label << QStringLiteral(": ") << error.message() << '\n';
                outcome = exitCodeFor(error);
            }
        }
        // Only the first non-ok outcome is kept: a missing main database (ExitNotFound) and an
        // outdated SUS database return ExitNotFound, though both are printed.
        if (result == ExitOk)
            result = outcome;
    };
    report(main, QStringLiteral("Banco principal"), SchemaScripts::mainDatabase());
    report(sus, QStringLiteral("Banco do faturamento SUS"), SchemaScripts::susDatabase());
    m_out.flush();
    m_err.flush();
    return result;
}

int AdminCli::passwd(const QStringList &args)
{
    const Options o = parse(args);
    const QString refused = notAccepted(o, {QStringLiteral("--password-stdin"), QStringLiteral("--quiet")});
    if (!refused.isEmpty())
        return usage(QStringLiteral("Argumento inválido: %1").arg(refused));
    // A single positional argument is the user; with two, the first is the database path, as in
    // "passwd qx.fdb admin".
    if (o.positional.isEmpty() || o.positional.size() > 2)
        return usage(QStringLiteral("Informe o usuário."));
    const QString user = o.positional.last();
    DatabaseTarget main;
    DatabaseTarget sus;
    int code = ExitOk;
    // Everything but the last positional argument goes to targets, so an empty list falls back to
    // the settings. The SUS target is resolved but not used.
    if (!targets(o.positional.mid(0, o.positional.size() - 1), {}, main, sus, code))
        return code;
    if (!withServerPassword(main, false))
        return ExitUsage;
    Connection connection(QStringLiteral("admin-senha"), main);
    connection.open();
    // The schema is checked by MigrationRunner before the user is looked up.
    MigrationRunner(connection, SchemaScripts::mainDatabase()).ensureCompatible();
    UserDirectory users(connection);
    const UserAccount account = users.find(user);
    if (!account.isValid()) {
        m_err << QStringLiteral("O usuário %1 não existe.").arg(user) << '\n';
        return ExitNotFound;
    }
    const QString password = newPassword(QStringLiteral("Nova senha de %1").arg(account.name), o.passwordStdin);
    if (password.isEmpty())
        return ExitUsage;
    // The stored account's code, not the name as typed, identifies whose password is set.
    users.setPassword(account.code, password);
    if (!o.quiet)
        m_out << QStringLiteral("Senha de %1 alterada.\n").arg(account.name);
    m_out.flush();
    return ExitOk;
}

QString AdminCli::newPassword(const QString &prompt, bool fromStdin)
{
    QString error;
    // An empty read prints the prompt's error, and the empty result tells callers to stop with
    // ExitUsage.
    const QString password = PasswordPrompt::read(prompt, true, fromStdin, &error);
    if (password.isEmpty()) {
        m_err << error << '\n';
        return {};
    }
    // The length rule is applied after reading, so create and passwd both refuse a short password
    // before writing anything.
    if (!PasswordPolicy::isLongEnough(password)) {
        m_err << QStringLiteral("A senha deve ter no mínimo %1 caracteres; nada foi alterado.")
                     .arg(PasswordPolicy::MinimumLength)
              << '\n';
        return {};
    }
    return password;
}

bool AdminCli::exists(const DatabaseTarget &target)
{
    if (target.isEmbedded())
        return QFileInfo::exists(target.path);
    // The server alone knows its files: a database that opens is there; one
    // it cannot find is not. Any other refusal (password, server down) is
    // the real problem and is reported as such.
    Connection probe(QStringLiteral("admin-existe"), target);
    try {
        probe.open();
        return true;
    } catch (const DatabaseError &error) {
        // A missing-file detail means there is no database. A "não é um banco de dados" message
        // means some file is there, which counts as existing, so create will not go ahead. Any
        // other error is rethrown.
        if (error.detail().contains(u"No such file") || error.detail().contains(u"I/O error"))
            return false;
        if (error.message().contains(u"não é um banco de dados"))
            return true;
        throw;
    }
}

int AdminCli::report(const QStringList &args)
{
    // The callback resolves the report's database the same way as the other commands: an empty
    // path means the saved settings, and a password failure sets ExitUsage.
    ReportCommand command(m_out, m_err, [this](const QString &path, DatabaseTarget &target, int &exitCode) {
        DatabaseTarget sus;
        if (!targets(path.isEmpty() ? QStringList() : QStringList {path}, {}, target, sus, exitCode))
            return false;
        if (!withServerPassword(target, false)) {
            exitCode = ExitUsage;
            return false;
        }
        return true;
    });
    return command.run(args);
}

int AdminCli::env()
{
    // Prints the commands that FirebirdEnvironment gives, after run has already prepared it.
    m_out << FirebirdEnvironment::exportCommands();
    m_out.flush();
    return ExitOk;
}

ImportProgress AdminCli::terminalProgress(bool quiet)
{
    ImportProgress progress;
    if (quiet)
        return progress;
    // Output that is not a terminal, such as a pipe or a file, gets no carriage-return overwrites
    // and no percentages.
    const bool terminal = isatty(STDOUT_FILENO) == 1;
    // Steps that repeat many times only show on a terminal, over one line.
    auto transient = [](const QString &status) {
        // Record counters and table-formatting messages count as transient.
        return status.contains(u"(Registro ") || status.startsWith(u"Formatando estrutura da tabela");
    };
    progress.status = [this, terminal, transient](const QString &status) {
        // Transient lines are padded and cut to 78 columns, so a shorter status fully covers a
        // longer one on the same line; off a terminal they are dropped.
        if (transient(status)) {
            if (terminal)
                m_out << '\r' << status.leftJustified(78, u' ', true);
        } else {
            // A width of -78 left-justifies to 78 columns, covering any transient line before the
            // lasting status ends with a newline; off a terminal each status is a plain line.
            m_out << (terminal ? QStringLiteral("\r%1\n").arg(status, -78) : status + u'\n');
        }
        m_out.flush();
    };
    if (terminal) {
        progress.progress = [this](qint64 done, qint64 total) {
            // The percent is right-aligned in three columns: 250 of 1000 prints " 25%", and a
            // total of 0 or less shows 0%.
            m_out << QStringLiteral("\r%1%").arg(total > 0 ? done * 100 / total : 0, 3);
            m_out.flush();
        };
    }
    return progress;
}

int AdminCli::existingMainDatabase(const QStringList &positional, DatabaseTarget &main)
{
    DatabaseTarget sus;
    int code = ExitOk;
    if (!targets(positional, {}, main, sus, code))
        return code;
    // Only an embedded file can be checked for existence here.
    if (main.isEmbedded() && !QFileInfo::exists(main.path)) {
        m_err << QStringLiteral("Não há banco em %1.").arg(main.path) << '\n';
        return ExitNotFound;
    }
    if (!withServerPassword(main, false))
        return ExitUsage;
    return ExitOk;
}

int AdminCli::runImport(const QStringList &args, const QString &missingFile,
                        const std::function<void(Connection &, const QString &, bool quiet)> &work)
{
    const Options o = parse(args);
    // Imports accept only --quiet.
    if (const QString refused = notAccepted(o, {QStringLiteral("--quiet")}); !refused.isEmpty())
        return usage(QStringLiteral("Argumento inválido: %1").arg(refused));
    // The file comes first, with an optional database path second: "import-sigtap t.zip" uses the
    // saved settings, and "import-sigtap t.zip qx.fdb" uses that file.
    if (o.positional.isEmpty() || o.positional.size() > 2)
        return usage(missingFile);
    DatabaseTarget main;
    // mid(1) drops the file, leaving only the optional path.
    if (const int code = existingMainDatabase(o.positional.mid(1), main); code != ExitOk)
        return code;
    Connection connection(QStringLiteral("admin-importacao"), main);
    connection.open();
    // The schema must pass MigrationRunner's check before any import starts.
    MigrationRunner(connection, SchemaScripts::mainDatabase()).ensureCompatible();
    try {
        work(connection, o.positional.first(), o.quiet);
    } catch (const ImportRefused &refused) {
        m_err << refused.message() << '\n';
        m_err.flush();
        return ExitRefused;
    }
    m_out.flush();
    m_err.flush();
    return ExitOk;
}

int AdminCli::importSigtap(const QStringList &args)
{
    return runImport(args, QStringLiteral("Informe o arquivo da tabela unificada (.zip)."),
                     [this](Connection &connection, const QString &file, bool quiet) {
                         const TQXImportaTabelaUnificada::Resultado r
                             = TQXImportaTabelaUnificada(connection, terminalProgress(quiet)).importArchive(file);
                         // With quiet set, the summary is skipped, and terminalProgress has
                         // already silenced the progress.
                         if (quiet)
                             return;
                         m_out << QStringLiteral("Competência %1: %2 tabelas, %3 registros (%4 tabelas criadas, "
                                                 "%5 colunas incluídas); mantidas as competências desde %6.\n")
                                      .arg(r.competencia)
                                      .arg(r.tabelas)
                                      .arg(r.registros)
                                      .arg(r.tabelasCriadas.size())
                                      .arg(r.colunasIncluidas.size())
                                      .arg(r.limite);
                     });
}

int AdminCli::importPrices(const QStringList &args)
{
    return runImport(args, QStringLiteral("Informe o arquivo da tabela de preços (.txt)."),
                     [this](Connection &connection, const QString &file, bool quiet) {
                         const BrasindiceImport::Resultado r
                             = BrasindiceImport(connection, terminalProgress(quiet)).importFile(file);
                         // Divergences and the count of non-numeric prices are warnings printed
                         // even with --quiet; the import still ends with ExitOk.
                         for (const QString &divergence : r.divergencias)
                             m_err << QStringLiteral("Aviso: ") << divergence << '\n';
                         if (r.precosNaoNumericos > 0) {
                             m_err << QStringLiteral("Aviso: preços que não são números, gravados como 0: %1.")
                                          .arg(r.precosNaoNumericos)
                                   << '\n';
                         }
                         if (quiet)
                             return;
                         m_out << QStringLiteral("%1 linhas (%2 ignoradas): %3 apresentações, %4 laboratórios, "
                                                 "%5 itens, %6 preços; %7 itens atualizados em %8 tabelas.\n")
                                      .arg(r.linhas)
                                      .arg(r.ignoradas)
                                      .arg(r.apresentacoes)
                                      .arg(r.laboratorios)
                                      .arg(r.itens)
                                      .arg(r.precos)
                                      .arg(r.itensAtualizados)
                                      .arg(r.tabelasAtualizadas.size());
                     });
}

} // namespace corvalis
