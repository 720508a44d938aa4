// corvalis-admin hl7-send, for a service: delivers the HL7 outbox to the
// configured peers until it is stopped (SIGTERM or SIGINT), or once.

#include "AdminCli.h"

#include "AdminExitCode.h"
#include "Hl7Sender.h"
#include "db/Connection.h"
#include "db/MigrationRunner.h"
#include "db/SchemaScripts.h"

#include <QDateTime>

#include <atomic>
#include <csignal>

namespace corvalis {

namespace {

// Written by the signal handler and polled by the sender's loop; being atomic, the store in the
// handler is seen by that loop.
std::atomic_bool stopRequested {false};

// The handler only sets the flag, leaving the actual shutdown to the sender's loop.
void requestStop(int)
{
    stopRequested.store(true);
}

} // namespace

int AdminCli::hl7Send(const QStringList &args)
{
    bool once = false;
    bool quiet = false;
    QStringList paths;
    // Only --once and --quiet/-q are options, and any other dash argument is a usage error. At
    // most one plain argument, the database, is accepted.
    for (const QString &a : args) {
        if (a == u"--once")
            once = true;
        else if (a == u"--quiet" || a == u"-q")
            quiet = true;
        else if (a.startsWith(u'-') && a.size() > 1)
            return usage(QStringLiteral("Argumento inválido: %1").arg(a));
        else
            paths << a;
    }
    if (paths.size() > 1)
        return usage(QStringLiteral("Informe no máximo um banco."));

    DatabaseTarget main;
    if (const int code = existingMainDatabase(paths, main); code != ExitOk)
        return code;
    Connection connection(QStringLiteral("admin-hl7"), main);
    connection.open();
    MigrationRunner(connection, SchemaScripts::mainDatabase()).ensureCompatible();

    // Each problem the sender reports goes to stderr with an ISO timestamp, flushed at once so
    // that a service log shows it immediately.
    Hl7Sender sender(connection, [&](const QString &problem) {
        m_err << QDateTime::currentDateTime().toString(Qt::ISODate) << ' ' << problem << '\n';
        m_err.flush();
    });
    if (once) {
        bool failed = false;
        const int delivered = sender.deliverPending(&failed);
        if (!quiet)
            m_out << QStringLiteral("%1 mensagens entregues.\n").arg(delivered);
        m_out.flush();
        // The exit is ExitPending whenever any peer failed, even if other messages were delivered.
        return failed ? ExitPending : ExitOk;
    }
    // The handlers are installed only for service mode, before the loop starts.
    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
    if (!quiet) {
        m_out << QStringLiteral("Entregando mensagens HL7; SIGTERM encerra.\n");
        m_out.flush();
    }
    // run() returns once stopRequested becomes true, and the exit code is then always ExitOk.
    sender.run(stopRequested);
    return ExitOk;
}

} // namespace corvalis
