// The same database work through a real Firebird server on loopback, as
// several workstations share one database.

#include "FirebirdTestServer.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include "DemoHospital.h"
#include "auth/UserDirectory.h"
#include "db/DatabaseCreator.h"
#include "db/DatabaseError.h"
#include "db/TFrmConecta.h"
#include "services/BaseServices.h"

#include <QDir>
#include <QProcess>
#include <QTest>

using namespace corvalis;
using corvalis::test::FirebirdTestServer;
using corvalis::test::TestDatabase;

// All cases share one FirebirdTestServer, started once in initTestCase. m_main is the main
// database on that server, which initTestCase fills and which the later cases read and write.
class tst_FirebirdServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void createAndUseThroughTheServer();
    void workstationsWriteAtOnce();
    void backupThroughTheServiceManager();
    void adminToolCreatesOnTheServer();
    void clearRefusals_data();
    void clearRefusals();

private:
    FirebirdTestServer m_server;
    DatabaseTarget m_main;
};

void tst_FirebirdServer::initTestCase()
{
    TestDatabase::prepareEnvironment();
    // If the server cannot start, every case in the class is skipped with the server's stated
    // reason instead of failing.
    if (!m_server.start())
        QSKIP(qPrintable(m_server.whyNot()));
    m_main = m_server.target(QStringLiteral("principal.fdb"));
    try {
        // Both databases, the administrator user and the demo data are made once, here. Later
        // cases rely on them, for example the 53 rows of the bed map and the administrator's
        // login.
        DatabaseCreator::create(m_main, SchemaScripts::mainDatabase());
        DatabaseTarget sus = m_server.target(QStringLiteral("principal-sus.fdb"));
        DatabaseCreator::create(sus, SchemaScripts::susDatabase());
        Connection c(QStringLiteral("servidor-preparo"), m_main);
        c.open();
        UserDirectory(c).createUser(TestDatabase::AdminName, TestDatabase::AdminPassword, true);
        DemoHospital(c).fill();
    } catch (const DatabaseError &error) {
        // A failure here stops every case; the message and its detail are joined so the engine's
        // own text shows too.
        QFAIL(qPrintable(error.message() + u'\n' + error.detail()));
    }
}

void tst_FirebirdServer::cleanupTestCase()
{
    m_server.stop();
}

void tst_FirebirdServer::createAndUseThroughTheServer()
{
    ConnectionSettings settings;
    settings.main = m_main;
    settings.sus = m_server.target(QStringLiteral("principal-sus.fdb"));
    // Both databases are reached through the loopback server, as a workstation would reach them.
    TFrmConecta conecta(settings, QStringLiteral("servidor"));
    conecta.conectar();
    Connection &c = conecta.SQLCnPrincipal();
    // Proves the connection went through the server, not the embedded engine.
    QVERIFY(!c.isEmbeddedEngine());
    BaseServices s(c, 1);
    s.config.GloSetConfigSystemValue(QStringLiteral("EMPRESA"), QStringLiteral("FL_EXPORTA_SUS"), 1,
                                     QStringLiteral("T"));
    QCOMPARE(s.config.empresa(QStringLiteral("FL_EXPORTA_SUS")), QStringLiteral("T"));
    QVERIFY(s.log.GetLogId() > 0);
    // Bed 101 comes from the demo data filled in initTestCase.
    QCOMPARE(s.leitos.GetStatusLeito(101, 1, QDateTime::currentDateTime()), TStatusLeito::Livre);
    QCOMPARE(c.select(QStringLiteral("SELECT * FROM PP_INT_GET_MAPA_LEITOS(CURRENT_TIMESTAMP)")).size(), 53);
    QVERIFY(UserDirectory(c).authenticate(TestDatabase::AdminName, TestDatabase::AdminPassword).isValid());
    // executeStatement returns the count of affected rows, here the one inserted patient.
    QCOMPARE(conecta.executeStatement(TFrmConecta::Banco::Sus,
                                      QStringLiteral("INSERT INTO PACIENTES (ID, NOME) VALUES (1, 'JOÃO')")),
             1);
}

void tst_FirebirdServer::workstationsWriteAtOnce()
{
    Connection c(QStringLiteral("servidor-escrita"), m_main);
    c.open();
    // Counting first keeps the check independent of the rows that the demo data or earlier cases
    // left.
    const int before = c.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt();
    const QString writer = QDir(qEnvironmentVariable("CORVALIS_BINARY_DIR"))
                               .filePath(QStringLiteral("tests/platform/shared_database_writer"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The server password goes to the writers through ISC_PASSWORD, not their arguments.
    env.insert(QStringLiteral("ISC_PASSWORD"), m_server.password());
    QProcess first;
    QProcess second;
    first.setProcessEnvironment(env);
    second.setProcessEnvironment(env);
    // Both writers are started before waiting on either, so their writes overlap.
    first.start(writer, {m_main.connectionString(), QStringLiteral("100"), QStringLiteral("ESTACAO1")});
    second.start(writer, {m_main.connectionString(), QStringLiteral("100"), QStringLiteral("ESTACAO2")});
    QVERIFY(first.waitForFinished(120000));
    QVERIFY(second.waitForFinished(120000));
    QVERIFY2(first.exitCode() == 0, first.readAllStandardError().constData());
    QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());
    // Each writer adds 100 rows, so the total grows by 200.
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), before + 200);
    // A distinct count equal to the total shows the two writers never produced the same REGISTRO.
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(DISTINCT REGISTRO) FROM CLIENTES")).toInt(), before + 200);
}

void tst_FirebirdServer::backupThroughTheServiceManager()
{
    Connection c(QStringLiteral("servidor-backup"), m_main);
    c.open(); // the program keeps the database open during the backup
    const QString backup = QDir(m_server.dataDir()).filePath(QStringLiteral("principal.fbk"));
    QProcess gbak;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    env.insert(QStringLiteral("ISC_PASSWORD"), m_server.password()); // never on the command line
    gbak.setProcessEnvironment(env);
    // -b makes a backup; -se sends it through the server's service manager at
    // host/port:service_mgr, so the database path is the path as the server sees it.
    gbak.start(QStringLiteral("gbak"),
               {QStringLiteral("-b"), QStringLiteral("-se"),
                QStringLiteral("127.0.0.1/%1:service_mgr").arg(m_server.port()), m_main.path, backup});
    QVERIFY(gbak.waitForFinished(120000));
    QVERIFY2(gbak.exitCode() == 0, gbak.readAllStandardError().constData());
    // A non-empty backup file shows that gbak wrote through the server.
    QVERIFY(QFileInfo(backup).size() > 0);
}

void tst_FirebirdServer::adminToolCreatesOnTheServer()
{
    const QString admin
        = QDir(qEnvironmentVariable("CORVALIS_BINARY_DIR")).filePath(QStringLiteral("src/admin/corvalis-admin"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_PASSWORD"), m_server.password());
    QProcess tool;
    tool.setProcessEnvironment(env);
    const DatabaseTarget target = m_server.target(QStringLiteral("cli.fdb"));
    // --password-stdin makes the tool read the administrator password from standard input, written
    // just below.
    tool.start(admin,
               {QStringLiteral("create"), target.connectionString(), QStringLiteral("--demo"),
                QStringLiteral("--password-stdin")});
    tool.write("senha do admin\n");
    // Closing the write channel lets the tool see the end of its input.
    tool.closeWriteChannel();
    // Making a demo hospital (months of history, one transaction each, and the
    // SUS tables) through the server takes minutes on a busy machine.
    QVERIFY(tool.waitForFinished(900000));
    QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());

    // A second create on the same target must be refused.
    tool.start(admin, {QStringLiteral("create"), target.connectionString(), QStringLiteral("--password-stdin")});
    tool.write("outra senha\n");
    tool.closeWriteChannel();
    QVERIFY(tool.waitForFinished(120000));
    QCOMPARE(tool.exitCode(), 6); // a database is already there: nothing is touched
    QVERIFY(QString::fromUtf8(tool.readAllStandardError()).contains(u"Já existe"));

    // Both passwords through standard input, in one go: the server's, then
    // the administrator's.
    env.remove(QStringLiteral("ISC_PASSWORD"));
    tool.setProcessEnvironment(env);
    const DatabaseTarget second = m_server.target(QStringLiteral("cli-stdin.fdb"));
    tool.start(admin, {QStringLiteral("create"), second.connectionString(), QStringLiteral("--password-stdin")});
    // With ISC_PASSWORD removed, the first line is the server password and the second is the
    // administrator's.
    tool.write(m_server.password().toUtf8() + "\nsenha do segundo\n");
    tool.closeWriteChannel();
    QVERIFY(tool.waitForFinished(120000));
    QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
    {
        // The block limits this connection to the check of the second database.
        Connection c(QStringLiteral("servidor-cli-stdin"), second);
        c.open();
        QVERIFY(UserDirectory(c).authenticate(QStringLiteral("admin"), QStringLiteral("senha do segundo")).isValid());
    }

    Connection c(QStringLiteral("servidor-cli"), target);
    c.open();
    QVERIFY(UserDirectory(c).authenticate(QStringLiteral("admin"), QStringLiteral("senha do admin")).isValid());
    // The --demo run must have filled the bed table as well.
    QVERIFY(c.scalar(QStringLiteral("SELECT COUNT(*) FROM INT_LEITO")).toInt() > 0);
}

void tst_FirebirdServer::clearRefusals_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("wrongPort");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong password") << "errada" << false << "recusou o usuário ou a senha";
    // An empty password keeps m_main's own; port 1 is used instead.
    QTest::newRow("server not answering") << "" << true << "não respondeu";
}

void tst_FirebirdServer::clearRefusals()
{
    QFETCH(QString, password);
    QFETCH(bool, wrongPort);
    QFETCH(QString, message);
    DatabaseTarget target = m_main;
    // Only a non-empty password replaces the target's password.
    if (!password.isEmpty())
        target.password = password;
    if (wrongPort)
        target.port = 1; // nothing listens there
    Connection c(QStringLiteral("servidor-recusa"), target);
    try {
        c.open();
        QFAIL("the connection was accepted");
    } catch (const DatabaseError &error) {
        QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        // Both refusals must be classed as Connection errors, not Configuration errors.
        QCOMPARE(error.kind(), DatabaseError::Kind::Connection);
    }
}

CORVALIS_TEST_GUILESS_MAIN(tst_FirebirdServer)
#include "tst_FirebirdServer.moc"
