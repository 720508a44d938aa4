/*
 * Runs gbak as a child process for backups and restores, and checks restored databases. run is the
 * shared core: it starts gbak with arguments from backupArguments or restoreArguments and an
 * environment from environmentFor. While gbak runs, run streams each output line to the sink, and
 * optionally into a list, keeps the event loop going and maps the exit into a Result. backup
 * writes to a partial file and renames it over the target only after success. restore refuses a
 * missing backup or an existing embedded file, then opens the new database and compares each
 * table's row count with what gbak reported.
 */
#include "DatabaseBackup.h"

#include "DatabaseCensus.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/MigrationRunner.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdio>

namespace corvalis {

namespace {

// Appended to the final name: a backup to x.fbk is written as x.fbk.parcial first, so the final
// name only ever receives a finished file.
const QString PartialSuffix = QStringLiteral(".parcial");

// The rows gbak says it restored, by table ("restoring data for table X",
// then "N records restored"; the last count of a table is its total).
QHash<QString, qint64> rowsReported(const QStringList &output)
{
    // Static, so each pattern is compiled once for all calls.
    static const QRegularExpression table(QStringLiteral(R"(restoring data for table (\S+))"));
    static const QRegularExpression records(QStringLiteral(R"(^\s*gbak:\s*(\d+) records restored)"));
    QHash<QString, qint64> rows;
    QString current;
    for (const QString &line : output) {
        const QRegularExpressionMatch t = table.match(line);
        if (t.hasMatch()) {
            current = t.captured(1);
            // Starting at 0 means a table gbak names but never counts is expected to be empty.
            rows.insert(current, 0);
            continue;
        }
        const QRegularExpressionMatch r = records.match(line);
        // insert overwrites, so the last count wins: "10000 records restored" then "12345 records
        // restored" leave 12345. A count seen before any table line is dropped.
        if (r.hasMatch() && !current.isEmpty())
            rows.insert(current, r.captured(1).toLongLong());
    }
    return rows;
}

QString uniqueConnectionName()
{
    // A process-wide atomic counter gives each verification its own connection name, such as
    // verificacao-restauracao-0 and then verificacao-restauracao-1.
    static QAtomicInt counter;
    return QStringLiteral("verificacao-restauracao-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

QString DatabaseBackup::Result::summary() const
{
    return QStringLiteral("%1 tabelas, %2 registros, versão %3 do banco.").arg(tables).arg(rows).arg(schemaVersion);
}

QString DatabaseBackup::gbakProgram()
{
    // The environment variable wins over everything. The lookup beside the program needs a
    // QCoreApplication, hence the instance check. A bare "gbak" is the last resort, left to
    // QProcess to resolve.
    const QString configured = qEnvironmentVariable("CORVALIS_GBAK");
    if (!configured.isEmpty())
        return configured;
    if (QCoreApplication::instance()) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("gbak"));
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
    const QString found = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    return found.isEmpty() ? QStringLiteral("gbak") : found;
}

QStringList DatabaseBackup::backupArguments(const DatabaseTarget &database, const QString &file, const Options &options)
{
    QStringList args {QStringLiteral("-backup_database")};
    if (options.verbose)
        args << QStringLiteral("-verify");
    if (options.ignoreChecksums)
        args << QStringLiteral("-ignore");
    if (!options.collectGarbage)
        args << QStringLiteral("-garbage_collect");
    if (options.ignoreLimbo)
        args << QStringLiteral("-limbo");
    // Exactly one of -transportable or -nt is always passed.
    args << (options.transportable ? QStringLiteral("-transportable") : QStringLiteral("-nt"));
    // The database comes before the output file: gbak reads the first and writes the second.
    args << database.connectionString() << file;
    return args;
}

QStringList DatabaseBackup::restoreArguments(const QString &file, const DatabaseTarget &database)
{
    // -create_database refuses an existing database: a restore never
    // replaces one.
    return {QStringLiteral("-create_database"), QStringLiteral("-verify"), file, database.connectionString()};
}

QProcessEnvironment DatabaseBackup::environmentFor(const DatabaseTarget &database)
{
    // The embedded engine's configuration (FIREBIRD, FIREBIRD_LOCK) is this
    // process's, so gbak shares the files with the running program.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The user and password travel only in the environment. An empty password removes any
    // ISC_PASSWORD inherited from this process rather than passing it on.
    env.insert(QStringLiteral("ISC_USER"), database.user);
    if (database.password.isEmpty())
        env.remove(QStringLiteral("ISC_PASSWORD"));
    else
        env.insert(QStringLiteral("ISC_PASSWORD"), database.password);
    return env;
}

DatabaseBackup::Result DatabaseBackup::run(const QStringList &arguments, const DatabaseTarget &database,
                                           const LineSink &sink, QStringList *output)
{
    Result result;
    QProcess gbak;
    gbak.setProcessEnvironment(environmentFor(database));
    // Merged channels put gbak's errors in the same line stream as its progress, so both reach the
    // sink and rowsReported.
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    // Standard input is the null device, so a gbak that reads input gets end of file.
    gbak.setStandardInputFile(QProcess::nullDevice());
    QByteArray pending;
    // Appends what was read, then emits each complete line and keeps any unfinished tail in
    // pending for the next read; blank lines are skipped. With last set to true, a final tail that
    // has no newline is emitted too.
    const auto drain = [&](bool last) {
        pending += gbak.readAll();
        qsizetype end = 0;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromLocal8Bit(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            if (line.isEmpty())
                continue;
            if (output)
                *output << line;
            if (sink)
                sink(line);
        }
        if (last && !pending.trimmed().isEmpty()) {
            const QString line = QString::fromLocal8Bit(pending).trimmed();
            pending.clear();
            if (output)
                *output << line;
            if (sink)
                sink(line);
        }
    };

    gbak.start(gbakProgram(), arguments);
    // Failing to start within 30 seconds is reported with the program path and QProcess's error
    // text.
    if (!gbak.waitForStarted(30000)) {
        result.error
            = QStringLiteral("Não foi possível executar o gbak (%1): %2").arg(gbakProgram(), gbak.errorString());
        return result;
    }
    // Polls every 100 ms, draining output and processing events between polls. The state check
    // ends the loop if the process is no longer running.
    while (!gbak.waitForFinished(100)) {
        if (gbak.state() == QProcess::NotRunning)
            break;
        drain(false);
        QCoreApplication::processEvents();
    }
    drain(true);
    // A crash counts as failure before the exit code is looked at; only exit code 0 after a normal
    // exit is ok.
    if (gbak.exitStatus() != QProcess::NormalExit) {
        result.error = QStringLiteral("O gbak foi interrompido.");
        return result;
    }
    if (gbak.exitCode() != 0) {
        result.error = QStringLiteral("O gbak terminou com o código de erro %1.").arg(gbak.exitCode());
        return result;
    }
    result.ok = true;
    return result;
}

DatabaseBackup::Result DatabaseBackup::backup(const DatabaseTarget &database, const QString &file, const LineSink &sink,
                                              const Options &options)
{
    const QString partial = file + PartialSuffix;
    // A partial file left by an earlier run is removed first, so gbak writes a fresh one.
    QFile::remove(partial);
    Result result = run(backupArguments(database, partial, options), database, sink, nullptr);
    result.file = file;
    if (!result.ok) {
        // A failed run leaves no partial file, and the previous backup under the final name is
        // untouched.
        QFile::remove(partial);
        return result;
    }
    // rename() replaces the previous backup in one step: there is always a
    // whole backup under the final name.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(file).constData()) != 0) {
        // On rename failure the finished partial file stays, and the error names its path.
        result.ok = false;
        result.error = QStringLiteral("O backup foi gerado em %1, mas não pôde substituir %2.").arg(partial, file);
    }
    return result;
}

DatabaseBackup::Result DatabaseBackup::restore(const QString &file, const DatabaseTarget &database,
                                               const LineSink &sink)
{
    Result result;
    result.file = file;
    if (!QFileInfo(file).isFile()) {
        result.error = QStringLiteral("O arquivo de backup %1 não existe.").arg(file);
        return result;
    }
    // Only an embedded path can be checked here; for a server target, -create_database is what
    // refuses an existing database.
    if (database.isEmbedded() && QFileInfo::exists(database.path)) {
        result.error
            = QStringLiteral("Já existe um arquivo em %1; a restauração cria sempre um banco novo.").arg(database.path);
        return result;
    }
    QStringList output;
    // output collects the lines for rowsReported. gbakRun carries gbak's outcome, while result is
    // kept for the verification.
    Result gbakRun = run(restoreArguments(file, database), database, sink, &output);
    if (!gbakRun.ok) {
        gbakRun.file = file;
        return gbakRun;
    }

    try {
        // The unique connection name keeps this connection apart from others. Any DatabaseError
        // thrown while opening, reading the version or counting becomes a failed Result.
        Connection connection(uniqueConnectionName(), database);
        connection.open();
        result.schemaVersion = MigrationRunner(connection, SchemaScripts::mainDatabase()).databaseVersion();
        const QList<DatabaseCensus::Table> tables = DatabaseCensus(connection).count();
        const QHash<QString, qint64> reported = rowsReported(output);
        for (const DatabaseCensus::Table &table : tables) {
            result.rows += table.rows;
            const qint64 expected = reported.value(table.name, 0);
            // A table the census finds but gbak never named is expected to have 0 rows. The first
            // mismatch stops the loop, with rows summed only up to that table.
            if (table.rows != expected) {
                result.error = QStringLiteral("A tabela %1 do banco restaurado tem %2 registros, mas o gbak "
                                              "restaurou %3.")
                                   .arg(table.name)
                                   .arg(table.rows)
                                   .arg(expected);
                return result;
            }
        }
        // tables is set only when every count matched.
        result.tables = int(tables.size());
    } catch (const DatabaseError &error) {
        result.error = QStringLiteral("O banco restaurado não pôde ser aberto: %1").arg(error.message());
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace corvalis
