#pragma once

#include <QStringList>
#include <QTextStream>

namespace corvalis {

struct DatabaseTarget;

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

    // The main and SUS targets named by the arguments, or the workstation's
    // settings when no path is given.
    bool targets(const QStringList &positional, const QString &susOption, DatabaseTarget &main, DatabaseTarget &sus,
                 int &exitCode);
    bool withServerPassword(DatabaseTarget &target, bool fromStdin);
    // Reads a new password and holds it to the password rules; empty (with
    // the message told) when there is none fit for use.
    QString newPassword(const QString &prompt, bool fromStdin);
    // Whether a database already exists at the target (a server is asked).
    bool exists(const DatabaseTarget &target);

    QTextStream &m_out;
    QTextStream &m_err;
};

} // namespace corvalis
