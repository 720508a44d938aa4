#pragma once

#include "DatabaseBackup.h"

namespace corvalis {

class Connection;

// The backup screen's work: one backup run told line by line in the log's
// layout (the options, the server and the database, the gbak lines between
// the start and end markers, then the outcome), and the verified restore.
// Both ask the user's right first.
class BackupJob
{
public:
    static const QString Concluido; // "Backup concluído."
    static const QString NaoConcluido; // "Ocorreu um erro inesperado. O backup não foi concluído."

    BackupJob(Connection &connection, int userCode);

    // Throws OperacaoRecusada before anything when the user lacks the right.
    void requireRight();

    // True when the backup was written; every line went to the log.
    bool backup(const DatabaseTarget &database, const QString &file, const DatabaseBackup::LineSink &log,
                const DatabaseBackup::Options &options = {});
    DatabaseBackup::Result restore(const QString &file, const DatabaseTarget &database,
                                   const DatabaseBackup::LineSink &log);

private:
    Connection &m_connection;
    int m_userCode;
};

} // namespace corvalis
