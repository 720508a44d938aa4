/*
 * Wraps DatabaseBackup's gbak backup and restore with an access check and the log layout the
 * backup screen shows. Each run first calls requireRight, then writes a header of settings, a
 * start marker, gbak's own lines through the same sink, an end marker and the outcome. backup
 * reduces the Result to a bool after logging the file or the error. restore hands the whole Result
 * back, so the caller also gets the verification counts.
 */
#include "BackupJob.h"

#include "auth/AccessRights.h"

namespace corvalis {

const QString BackupJob::Concluido = QStringLiteral("Backup concluído.");
const QString BackupJob::NaoConcluido = QStringLiteral("Ocorreu um erro inesperado. O backup não foi concluído.");

namespace {

// Renders a switch as -1 for on and 0 for off, so options.verbose set to true logs "Modo
// detalhado: -1".
QString state(bool on)
{
    return on ? QStringLiteral("-1") : QStringLiteral("0");
}

} // namespace

BackupJob::BackupJob(Connection &connection, int userCode)
    : m_connection(connection)
    , m_userCode(userCode)
{ }

void BackupJob::requireRight()
{
    // A temporary AccessRights is built from the stored connection and user code. The header says
    // require throws when the right is missing, so nothing after it runs and no log line is
    // written.
    AccessRights(m_connection, m_userCode).require(AccessRights::Right::Backup);
}

bool BackupJob::backup(const DatabaseTarget &database, const QString &file, const DatabaseBackup::LineSink &log,
                       const DatabaseBackup::Options &options)
{
    requireRight();
    log(QStringLiteral("  Ignorar checksum: ") + state(options.ignoreChecksums));
    log(QStringLiteral("  Ignorar transações em limbo: ") + state(options.ignoreLimbo));
    log(QStringLiteral("  Coletar lixo: ") + state(options.collectGarbage));
    log(QStringLiteral("  Formato transportável: ") + state(options.transportable));
    log(QStringLiteral("  Modo detalhado: ") + state(options.verbose));
    // An embedded target has no server, so the log names it local instead of printing an empty
    // host.
    log(QStringLiteral("  Nome do servidor: ") + (database.isEmbedded() ? QStringLiteral("local") : database.host));
    log(QStringLiteral("  Base de dados: ") + database.path);
    log(QString());
    log(QString());
    log(QStringLiteral("/***********INICIO DO PROCESSO***********/"));
    log(QString());
    // The same sink is passed down, so gbak's lines land between the two markers in the order they
    // arrive.
    const DatabaseBackup::Result result = DatabaseBackup().backup(database, file, log, options);
    log(QString());
    log(QStringLiteral("/***********FIM DO PROCESSO***********/"));
    log(QString());
    log(QString());
    if (result.ok) {
        log(QStringLiteral("Arquivo: ") + file);
        log(Concluido);
        return true;
    }
    log(NaoConcluido);
    log(QStringLiteral("Informações da exceção:"));
    log(QStringLiteral("  ") + result.error);
    return false;
}

DatabaseBackup::Result BackupJob::restore(const QString &file, const DatabaseTarget &database,
                                          const DatabaseBackup::LineSink &log)
{
    requireRight();
    log(QStringLiteral("  Arquivo de backup: ") + file);
    log(QStringLiteral("  Novo banco: ") + database.displayText());
    log(QString());
    log(QStringLiteral("/***********INICIO DA RESTAURAÇÃO***********/"));
    log(QString());
    const DatabaseBackup::Result result = DatabaseBackup().restore(file, database, log);
    log(QString());
    log(QStringLiteral("/***********FIM DA RESTAURAÇÃO***********/"));
    log(QString());
    // On success the summary gives the table, row and schema-version figures found by the
    // verification; on failure the logged error is the restore's or its check's.
    if (result.ok)
        log(QStringLiteral("Restauração concluída e conferida: ") + result.summary());
    else
        log(QStringLiteral("A restauração não foi concluída: ") + result.error);
    return result;
}

} // namespace corvalis
