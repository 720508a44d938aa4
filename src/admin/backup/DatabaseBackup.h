#pragma once

#include "db/DatabaseTarget.h"

#include <QProcessEnvironment>
#include <QStringList>

#include <functional>

namespace corvalis {

// The switches of a backup, as the backup screen shows them. The defaults are
// the states the screen shows, and the switches follow them.
struct BackupOptions
{
    bool ignoreChecksums = false; // -ignore
    bool ignoreLimbo = true; // -limbo
    bool collectGarbage = true; // without -garbage_collect, which turns it off
    bool transportable = true; // -transportable (else -nt)
    bool verbose = true; // -verify: one line per table
};

// Backs databases up and restores them with Firebird's gbak, started with an
// argument list (never a command line string). The account's password goes
// to gbak through its environment (ISC_USER, ISC_PASSWORD), so it is on no
// command line and in no log. gbak reads the database in one snapshot
// transaction: a backup taken while workstations write is consistent.
//
// A backup is written beside its final name and put in place only when gbak
// ended well, so a failed run never replaces the last good backup. A restore
// makes a new database (never over an existing one) and then verifies it.
class DatabaseBackup
{
public:
    using LineSink = std::function<void(const QString &line)>;

    using Options = BackupOptions;

    struct Result
    {
        bool ok = false;
        QString error; // why it failed, for the log and the user
        QString file; // the backup written, or the backup restored
        // Restore: what the verification found in the new database.
        int tables = 0;
        qint64 rows = 0;
        int schemaVersion = 0;
        QString summary() const;
    };

    // gbak: CORVALIS_GBAK, else beside this program, else on the PATH.
    static QString gbakProgram();

    static QStringList backupArguments(const DatabaseTarget &database, const QString &file, const Options &options);
    static QStringList restoreArguments(const QString &file, const DatabaseTarget &database);
    static QProcessEnvironment environmentFor(const DatabaseTarget &database);

    // gbak's output reaches the sink line by line while it runs; between
    // reads pending events are processed, so a window stays responsive.
    Result backup(const DatabaseTarget &database, const QString &file, const LineSink &sink,
                  const Options &options = {});
    // Restores the backup into a new database, then opens it, reads its
    // schema version and counts the rows of every table, which must match
    // the rows gbak reported restored. Only then does it answer ok.
    Result restore(const QString &file, const DatabaseTarget &database, const LineSink &sink);

private:
    Result run(const QStringList &arguments, const DatabaseTarget &database, const LineSink &sink, QStringList *output);
};

} // namespace corvalis
