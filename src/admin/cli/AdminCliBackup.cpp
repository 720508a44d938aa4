// corvalis-admin backup and restore, for nightly jobs and for moving a
// database: gbak through DatabaseBackup, its lines on standard output.

#include "AdminCli.h"

#include "AdminExitCode.h"
#include "DatabaseBackup.h"
#include "config/AppPaths.h"
#include "config/ConnectionSettings.h"
#include "db/DatabaseError.h"

#include <QDir>
#include <QFileInfo>

namespace corvalis {

namespace {

// Both spellings count; positional() lets "-q" through whenever "--quiet" is accepted, so the two
// functions must agree on the short form.
bool isQuiet(const QStringList &args)
{
    return args.contains(QStringLiteral("--quiet")) || args.contains(QStringLiteral("-q"));
}

// The positional arguments, or the first option the command does not take.
QStringList positional(const QStringList &args, const QStringList &accepted, QString *refused)
{
    // An argument starting with "-" and longer than one character is an option, while a lone "-"
    // is a value. On the first refused option the result is empty and *refused is set, so callers
    // must check refused before the count. Example: {"/bk", "--force"} with accepted {"--quiet"}
    // gives refused "--force" and no values.
    QStringList values;
    for (const QString &a : args) {
        if (a.startsWith(u'-') && a.size() > 1) {
            if (!accepted.contains(a) && !(a == u"-q" && accepted.contains(QStringLiteral("--quiet")))) {
                *refused = a;
                return {};
            }
            continue;
        }
        values << a;
    }
    return values;
}

} // namespace

int AdminCli::backup(const QStringList &args)
{
    QString refused;
    const QStringList values = positional(args, {QStringLiteral("--quiet")}, &refused);
    // Exactly one value, the destination folder, is allowed. "backup /bk /tmp" has no refused
    // option and two values, so it gets the folder message.
    if (!refused.isEmpty() || values.size() != 1)
        return usage(refused.isEmpty() ? QStringLiteral("Informe a pasta de destino do backup.")
                                       : QStringLiteral("Argumento inválido: %1").arg(refused));
    const bool quiet = isQuiet(args);
    // A relative folder is resolved against the current directory, so the messages and the .fbk
    // paths are absolute.
    const QString folder = QFileInfo(values.first()).absoluteFilePath();
    if (!QFileInfo(folder).isDir()) {
        m_err << QStringLiteral("A pasta de destino %1 não existe.").arg(folder) << '\n';
        return ExitUsage;
    }

    DatabaseTarget main;
    DatabaseTarget sus;
    int code = ExitOk;
    // With no positional paths and no SUS option, both targets come from the workstation's
    // settings.
    if (!targets({}, {}, main, sus, code))
        return code;
    // Passwords are never read from stdin here (false), which is why backup accepts only --quiet.
    if (!withServerPassword(main, false))
        return ExitUsage;
    // A SUS database on the same server with the same user reuses the main password instead of
    // asking twice. Any other SUS target, embedded included, goes through withServerPassword.
    if (!sus.isEmbedded() && sus.host == main.host && sus.user == main.user)
        sus.password = main.password;
    else if (!withServerPassword(sus, false))
        return ExitUsage;

    struct Run
    {
        DatabaseTarget target;
        QString file;
    };
    // The main database always runs first, and the file names are fixed, so a second backup into
    // the same folder targets the same two files.
    QList<Run> runs {{main, QDir(folder).filePath(QStringLiteral("qxdados.fbk"))}};
    // An installation without the SUS billing database has nothing to back up there.
    if (!sus.isEmbedded() || QFileInfo::exists(sus.path))
        runs << Run {sus, QDir(folder).filePath(QStringLiteral("hospital.fbk"))};

    int result = ExitOk;
    DatabaseBackup gbak;
    // Every run is attempted even after a failure. A failure only turns result into ExitDatabase,
    // so one broken database does not skip the other.
    for (const Run &run : runs) {
        // gbak's lines are forwarded and flushed one by one so that progress shows live unless
        // --quiet.
        const DatabaseBackup::Result r = gbak.backup(run.target, run.file, [&](const QString &line) {
            if (!quiet) {
                m_out << line << '\n';
                m_out.flush();
            }
        });
        if (r.ok) {
            if (!quiet)
                m_out << QStringLiteral("Backup de %1 gravado em %2.\n").arg(run.target.displayText(), run.file);
        } else {
            m_err << QStringLiteral("O backup de %1 não foi concluído: %2").arg(run.target.displayText(), r.error)
                  << '\n';
            result = ExitDatabase;
        }
    }
    m_out.flush();
    m_err.flush();
    return result;
}

int AdminCli::restore(const QStringList &args)
{
    QString refused;
    const QStringList values
        = positional(args, {QStringLiteral("--quiet"), QStringLiteral("--password-stdin")}, &refused);
    // Exactly two values are allowed: the backup file, then the new database's path or server
    // target.
    if (!refused.isEmpty() || values.size() != 2)
        return usage(refused.isEmpty() ? QStringLiteral("Informe o arquivo de backup e o caminho do banco novo.")
                                       : QStringLiteral("Argumento inválido: %1").arg(refused));
    const bool quiet = isQuiet(args);
    const QString file = QFileInfo(values.at(0)).absoluteFilePath();
    DatabaseTarget target = DatabaseTarget::parse(values.at(1));
    // Only an embedded target is made absolute and needs its parent folder to exist. A server
    // target is left as parsed.
    if (target.isEmbedded()) {
        target.path = QFileInfo(target.path).absoluteFilePath();
        if (!QFileInfo(QFileInfo(target.path).absolutePath()).isDir()) {
            m_err << QStringLiteral("A pasta %1 não existe.").arg(QFileInfo(target.path).absolutePath()) << '\n';
            return ExitUsage;
        }
    }
    if (!QFileInfo(file).isFile()) {
        m_err << QStringLiteral("O arquivo de backup %1 não existe.").arg(file) << '\n';
        return ExitUsage;
    }
    // The password is obtained before the existence check because exists() may have to ask the
    // server.
    if (!withServerPassword(target, args.contains(QStringLiteral("--password-stdin"))))
        return ExitUsage;
    // An existing database is never overwritten, and ExitExists lets scripts tell this case from a
    // failed restore.
    if (exists(target)) {
        m_err << QStringLiteral("Já existe um banco em %1; a restauração cria sempre um banco novo. Nada foi "
                                "alterado.")
                     .arg(target.displayText())
              << '\n';
        return ExitExists;
    }

    const DatabaseBackup::Result r = DatabaseBackup().restore(file, target, [&](const QString &line) {
        if (!quiet) {
            m_out << line << '\n';
            m_out.flush();
        }
    });
    if (!r.ok) {
        m_err << QStringLiteral("A restauração não foi concluída: %1").arg(r.error) << '\n';
        m_err.flush();
        return ExitDatabase;
    }
    // The summary comes from the restore's result.
    if (!quiet)
        m_out << QStringLiteral("Banco restaurado e conferido em %1: %2\n").arg(target.displayText(), r.summary());
    m_out.flush();
    return ExitOk;
}

} // namespace corvalis
