/*
 * Runs "corvalis-admin report": it parses the arguments, registers the report types, then lists
 * reports, lists one report's values, or writes a PDF. For a PDF, the database comes from the
 * resolver and is checked against the schema. The report runs as a superuser named corvalis-admin
 * unless --user names an account. Values start from the report's defaults, are overridden by
 * --set, and are validated before building. Refusals, report errors and bad arguments each map to
 * their own exit code.
 */
#include "ReportCommand.h"

#include "AdminExitCode.h"
#include "ReportCatalog.h"
#include "ReportDocument.h"
#include "ReportError.h"
#include "ReportPdf.h"
#include "ReportRegistry.h"
#include "StatisticsReports.h"
#include "auth/UserDirectory.h"
#include "db/Connection.h"
#include "db/MigrationRunner.h"
#include "db/SchemaScripts.h"

#include <QFileInfo>

namespace corvalis {

namespace {

// problem keeps the last error seen, since parse() continues after a problem and a later one
// overwrites it.
struct Arguments
{
    QString report;
    QString pdf;
    QString user;
    QString db;
    QList<QPair<QString, QString>> sets;
    bool list = false;
    bool values = false;
    bool quiet = false;
    QString problem;
};

Arguments parse(const QStringList &args)
{
    Arguments a;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // The next argument is taken as the value unless it starts with "--". In "--pdf --quiet",
        // problem becomes "Falta o valor de --pdf." and --quiet is still read as an option.
        auto value = [&](QString &into) {
            if (i + 1 < args.size() && !args.at(i + 1).startsWith(u"--"))
                into = args.at(++i);
            else
                a.problem = QStringLiteral("Falta o valor de %1.").arg(arg);
        };
        if (arg == u"--pdf") {
            value(a.pdf);
        } else if (arg == u"--user") {
            value(a.user);
        } else if (arg == u"--db") {
            value(a.db);
        } else if (arg == u"--set") {
            QString assignment;
            value(assignment);
            // The name before the first '=' is trimmed and upper-cased, and the value after it is
            // kept verbatim. "setor=UTI" gives ("SETOR", "UTI"). An index of 0 or below catches a
            // missing '=', an empty name and a missing value.
            const qsizetype equals = assignment.indexOf(u'=');
            if (equals <= 0)
                a.problem = QStringLiteral("Use --set NOME=VALOR: %1").arg(assignment);
            else
                a.sets.append({assignment.left(equals).trimmed().toUpper(), assignment.mid(equals + 1)});
        } else if (arg == u"--list") {
            a.list = true;
        } else if (arg == u"--values") {
            a.values = true;
        } else if (arg == u"--quiet" || arg == u"-q") {
            a.quiet = true;
        } else if (arg.startsWith(u"--") || !a.report.isEmpty()) {
            a.problem = QStringLiteral("Argumento inválido: %1").arg(arg);
        } else {
            a.report = arg;
        }
    }
    return a;
}

} // namespace

ReportCommand::ReportCommand(QTextStream &out, QTextStream &err, Resolver resolver)
    : m_out(out)
    , m_err(err)
    , m_resolver(std::move(resolver))
{ }

QString ReportCommand::usageText()
{
    return QStringLiteral(
        "  corvalis-admin report NOME --pdf ARQUIVO [--set NOME=VALOR]... [--user USUARIO] [--db CAMINHO]\n"
        "  corvalis-admin report --list | NOME --values\n");
}

int ReportCommand::usage(const QString &problem)
{
    m_err << problem << '\n' << "Uso:\n" << usageText();
    m_err.flush();
    return ExitUsage;
}

int ReportCommand::run(const QStringList &arguments)
{
    const Arguments a = parse(arguments);
    if (!a.problem.isEmpty())
        return usage(a.problem);
    // Registration runs on every call, before any lookup by name.
    ReportCatalog::registerAll();
    StatisticsReports::registerAll();
    ReportRegistry &registry = ReportRegistry::instance();
    if (a.list) {
        for (const QString &name : registry.names())
            m_out << name << "  " << registry.create(name)->title() << '\n';
        m_out.flush();
        return ExitOk;
    }
    if (a.report.isEmpty())
        return usage(QStringLiteral("Informe o relatório (a tela que o emite), por exemplo TfrmRelMapaDietas."));
    const std::unique_ptr<ReportType> reportType = registry.create(a.report);
    if (!reportType)
        return usage(QStringLiteral("Relatório desconhecido: %1 (veja corvalis-admin report --list)").arg(a.report));
    // --values works without --pdf, but building a report needs one.
    if (!a.values && a.pdf.isEmpty())
        return usage(QStringLiteral("Informe o arquivo PDF com --pdf."));

    DatabaseTarget target;
    int code = ExitOk;
    // When the resolver returns false, code is already set to the exit to use.
    if (!m_resolver(a.db, target, code))
        return code;
    Connection connection(QStringLiteral("admin-relatorio"), target);
    connection.open();
    MigrationRunner(connection, SchemaScripts::mainDatabase()).ensureCompatible();

    // corvalis-admin opens the database with its owner's rights, so it acts
    // as its administrator unless told which user the report is for.
    UserAccount user;
    user.name = QStringLiteral("corvalis-admin");
    user.superUser = true;
    // --user replaces the whole account, so the report gets that user's code and superuser flag
    // instead of the admin's.
    if (!a.user.isEmpty()) {
        user = UserDirectory(connection).find(a.user);
        if (!user.isValid()) {
            m_err << QStringLiteral("O usuário %1 não existe.").arg(a.user) << '\n';
            m_err.flush();
            return ExitNotFound;
        }
    }
    ReportContext context = ReportContext::of(connection, user.code, user.name, user.superUser);

    // The parameters are computed with the context, so --values and the --set check both see what
    // this user would see.
    const QList<ReportParameter> parameters = reportType->parameters(context);
    if (a.values) {
        for (const ReportParameter &p : parameters)
            m_out << p.name << '\t' << p.description << QStringLiteral(" (padrão: %1)").arg(p.defaultValue) << '\n';
        m_out.flush();
        return ExitOk;
    }
    ReportValues values = reportType->defaults(context);
    // Each --set must match a declared parameter name exactly, after the upper-casing in parse().
    // Later --set entries for the same name override earlier ones.
    for (const auto &[name, value] : a.sets) {
        const bool known = std::any_of(parameters.cbegin(), parameters.cend(),
                                       [&](const ReportParameter &p) { return p.name == name; });
        if (!known)
            return usage(QStringLiteral("%1 não tem o valor %2 (veja --values).").arg(a.report, name));
        values.set(name, value);
    }

    try {
        // A refusal is thrown so that validation and refusals raised while building share one
        // handler.
        if (const std::optional<ReportRefusal> refusal = reportType->validate(values, context))
            throw ReportRefused(*refusal);
        const auto document = ReportDocument::load(connection, reportType->build(values, context));
        // A relative --pdf is resolved to an absolute path for writing, but the message prints it
        // as given.
        const int pages = ReportPdf::write(document, QFileInfo(a.pdf).absoluteFilePath());
        if (!a.quiet)
            m_out << QStringLiteral("%1: %2 página(s) em %3\n").arg(reportType->title()).arg(pages).arg(a.pdf);
    } catch (const ReportRefused &refused) {
        const ReportRefusal &r = refused.refusal();
        // The refusal's own title is used when it has one, else the report's title, with the
        // offending parameter in parentheses.
        m_err << (r.title.isEmpty() ? reportType->title() : r.title) << ": " << r.message;
        if (!r.parameter.isEmpty())
            m_err << " (" << r.parameter << ')';
        m_err << '\n';
        m_err.flush();
        return ExitRefused;
    } catch (const ReportError &error) {
        m_err << error.message() << '\n';
        m_err.flush();
        return ExitFile;
    }
    m_out.flush();
    return ExitOk;
}

} // namespace corvalis
