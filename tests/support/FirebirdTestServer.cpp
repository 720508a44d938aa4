/*
 * Starts a private Firebird server for tests and stops it. start() prepares a temporary folder
 * holding its own configuration, lock folder, data folder and a copy of the system security
 * database. It then sets a fresh SYSDBA password in that copy, gives the folder to the firebird
 * user and launches the server as that user. If any step fails, start() returns false and fail()
 * keeps the reason. target() describes a database file in the data folder, reached over loopback
 * with that password, and stop(), which the destructor also calls, ends the server.
 */
#include "FirebirdTestServer.h"

#include "db/FirebirdEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvalis::test {

namespace {

const char *const ServerBinary = "/usr/sbin/firebird";
const char *const SystemSecurityDb = "/var/lib/firebird/3.0/system/security3.fdb";

// Listening on port 0 lets the system pick a free loopback port. The probe closes when it goes out
// of scope, which leaves the port for the server. A result of 0 means no port was found.
int freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// Runs a program to completion under the given environment, writing the input and then closing the
// write channel so the program reaches end of input. It succeeds only on a finish within 60
// seconds, a normal exit and exit code 0.
bool run(const QString &program, const QStringList &args, const QByteArray &input = {},
         const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!input.isEmpty()) {
        p.write(input);
        p.closeWriteChannel();
    }
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

FirebirdTestServer::FirebirdTestServer() = default;

FirebirdTestServer::~FirebirdTestServer()
{
    stop();
}

// Stores the reason and returns false, so each failing step ends start() in a single return.
bool FirebirdTestServer::fail(const QString &why)
{
    m_whyNot = why;
    return false;
}

QString FirebirdTestServer::dataDir() const
{
    return m_dir.filePath(QStringLiteral("dados"));
}

DatabaseTarget FirebirdTestServer::target(const QString &fileName) const
{
    DatabaseTarget t;
    t.host = QStringLiteral("127.0.0.1");
    t.port = m_port;
    t.path = QDir(dataDir()).filePath(fileName);
    t.user = QStringLiteral("SYSDBA");
    t.password = m_password;
    return t;
}

bool FirebirdTestServer::start()
{
    // Both the setpriv launch as the firebird user and the chown of the folder need root.
    if (geteuid() != 0)
        return fail(QStringLiteral("the server test runs the server as the firebird user and needs root"));
    if (!QFileInfo::exists(QString::fromLatin1(ServerBinary))
        || !QFileInfo::exists(QString::fromLatin1(SystemSecurityDb)))
        return fail(QStringLiteral("the Firebird server package is not installed"));
    if (!m_dir.isValid())
        return fail(QStringLiteral("no temporary folder"));
    m_port = freeLoopbackPort();
    if (m_port == 0)
        return fail(QStringLiteral("no free loopback port"));

    const QString conf = m_dir.filePath(QStringLiteral("conf"));
    const QString lock = m_dir.filePath(QStringLiteral("lock"));
    const QString security = m_dir.filePath(QStringLiteral("security3.fdb"));
    QDir().mkpath(conf);
    QDir().mkpath(lock);
    QDir().mkpath(dataDir());
    {
        QFile out(conf + QStringLiteral("/firebird.conf"));
        if (!out.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot write the server configuration"));
        // The configuration fixes the chosen port, binds to loopback only and points at the
        // private security database.
        out.write(QStringLiteral("ServerMode = Super\nRemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\n"
                                 "SecurityDatabase = %2\n")
                      .arg(m_port)
                      .arg(security)
                      .toUtf8());
    }
    const QString root = FirebirdEnvironment::systemRoot();
    // FIREBIRD is set to the private configuration folder, so these files are linked into it from
    // the system installation.
    for (const char *name : {"intl", "firebird.msg", "plugins.conf"})
        QFile::link(root + u'/' + QString::fromLatin1(name), conf + u'/' + QString::fromLatin1(name));

    // A private security database with a password made for this run.
    if (!QFile::copy(QString::fromLatin1(SystemSecurityDb), security))
        return fail(QStringLiteral("cannot copy the security database"));
    QFile::setPermissions(security, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    // The password is "T" followed by a random 64-bit number written in base 36.
    m_password = QStringLiteral("T%1").arg(QRandomGenerator::system()->generate64(), 0, 36);
    const QByteArray setPassword
        = QStringLiteral("CREATE OR ALTER USER SYSDBA PASSWORD '%1' USING PLUGIN Srp;\nCOMMIT;\n")
              .arg(m_password)
              .toUtf8();
    // User management writes to the security database of the configuration
    // in force, so the password is set under the server's own configuration.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), conf);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), lock);
    if (!run(QStringLiteral("isql-fb"),
             {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), security}, setPassword, env))
        return fail(QStringLiteral("cannot set the SYSDBA password of the test server"));
    // Ownership passes to the firebird user only after isql has written the security database. The
    // folder mode then lets other users enter and read it but not write.
    if (!run(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("firebird:firebird"), m_dir.path()}))
        return fail(QStringLiteral("cannot give the server's folder to the firebird user"));
    QFile::setPermissions(m_dir.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);

    m_server.setProcessEnvironment(env);
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    m_server.start(QStringLiteral("setpriv"),
                   {QStringLiteral("--reuid=firebird"), QStringLiteral("--regid=firebird"),
                    QStringLiteral("--init-groups"), QString::fromLatin1(ServerBinary)});
    if (!m_server.waitForStarted(10000))
        return fail(QStringLiteral("the server did not start"));
    // The process id is kept so that stop() can signal it directly.
    m_pid = m_server.processId();

    QElapsedTimer wait;
    wait.start();
    // Polls for up to 15 seconds, with each try taking up to 200 ms to connect plus a 50 ms pause.
    // A server that exits meanwhile is reported with its merged output.
    while (wait.elapsed() < 15000) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        if (probe.waitForConnected(200))
            return true;
        if (m_server.state() == QProcess::NotRunning)
            return fail(QStringLiteral("the server stopped: ") + QString::fromUtf8(m_server.readAll()));
        QThread::msleep(50);
    }
    return fail(QStringLiteral("the server did not listen on port %1").arg(m_port));
}

void FirebirdTestServer::stop()
{
    // Sends SIGTERM first and SIGKILL if the server has not finished within 10 seconds. Clearing
    // m_pid afterwards makes a later call, such as the one from the destructor, do nothing.
    if (m_pid > 0 && m_server.state() != QProcess::NotRunning) {
        ::kill(pid_t(m_pid), SIGTERM);
        if (!m_server.waitForFinished(10000)) {
            ::kill(pid_t(m_pid), SIGKILL);
            m_server.waitForFinished(5000);
        }
    }
    m_pid = 0;
}

} // namespace corvalis::test
