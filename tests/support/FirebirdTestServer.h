#pragma once

#include "db/DatabaseTarget.h"

#include <QProcess>
#include <QTemporaryDir>

namespace corvalis::test {

// A real Firebird server for one test: its own configuration, security
// database and SYSDBA password, listening on a free loopback port, run as
// the firebird user and stopped by its PID. Needs root (to run as the
// firebird user); available() says why not when it cannot start.
class FirebirdTestServer
{
public:
    FirebirdTestServer();
    ~FirebirdTestServer();

    // Starts the server; false with the reason in whyNot() when it cannot.
    bool start();
    void stop();
    const QString &whyNot() const { return m_whyNot; }

    int port() const { return m_port; }
    qint64 pid() const { return m_pid; }
    const QString &password() const { return m_password; }
    // A folder the server may write its database and backup files in.
    QString dataDir() const;
    // A database target on this server (path inside dataDir()).
    DatabaseTarget target(const QString &fileName) const;

private:
    bool fail(const QString &why);

    QTemporaryDir m_dir;
    QProcess m_server;
    int m_port = 0;
    qint64 m_pid = 0;
    QString m_password;
    QString m_whyNot;
};

} // namespace corvalis::test
