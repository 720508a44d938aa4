#pragma once

#include <QStringList>
#include <QTextStream>

#include <functional>

namespace corvalis {

class Connection;
struct DatabaseTarget;
struct ImportProgress;

// The administrators' command line: creates, migrates, checks, backs up and
// restores databases and sets user passwords. run() answers the process exit
// code (AdminExitCode); messages go to the two streams.
class AdminCli
{
public:
    AdminCli(QTextStream &out, QTextStream &err);

    int run(const QStringList &arguments);

private:
    int create(const QStringList &args);
    int migrate(const QStringList &args);
    int status(const QStringList &args);
    int passwd(const QStringList &args);
    int env();
    int report(const QStringList &args);
    int backup(const QStringList &args);
    int restore(const QStringList &args);
    int usage(const QString &problem = {});
    int help();

    // Imports of the SUS unified procedure table and of the drug and
    // material price list, with their progress on the terminal.
    int importSigtap(const QStringList &args);
    int importPrices(const QStringList &args);
    // The hospital statistics of a month, or of a whole year, generated as
    // the screen generates them.
    int statistics(const QStringList &args);
    // The HL7 sender as a service (until stopped) or one pass (--once).
    int hl7Send(const QStringList &args);
    // The arguments "FILE [CAMINHO] [--quiet]", the database opened and
    // checked, a refused file told with its own exit code.
    int runImport(const QStringList &args, const QString &missingFile,
                  const std::function<void(Connection &, const QString &file, bool quiet)> &work);
    ImportProgress terminalProgress(bool quiet);

    // The main and SUS targets named by the arguments, or the workstation's
    // settings when no path is given.
    bool targets(const QStringList &positional, const QString &susOption, DatabaseTarget &main, DatabaseTarget &sus,
                 int &exitCode);
    bool withServerPassword(DatabaseTarget &target, bool fromStdin);
    // The main database named by the arguments (or the settings), which must
    // exist, with the server's password when one is needed: ExitOk, or the
    // exit code already told.
    int existingMainDatabase(const QStringList &positional, DatabaseTarget &main);
    // Reads a new password and holds it to the password rules; empty (with
    // the message told) when there is none fit for use.
    QString newPassword(const QString &prompt, bool fromStdin);
    // Whether a database already exists at the target (a server is asked).
    bool exists(const DatabaseTarget &target);

    QTextStream &m_out;
    QTextStream &m_err;
};

} // namespace corvalis
