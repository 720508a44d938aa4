// The program as a process: start to the main window, and the refusals that
// must end with a clear message, writing nothing.

#include "TestDatabase.h"
#include "TestMain.h"

#include "system/TadpInstanceControl.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace corvalis;
using corvalis::test::TestDatabase;

namespace {

// The exact text a refused second copy must print on standard error; secondCopyAndCloseAll looks
// for it with contains, so any change to the program's wording must be repeated here.
const QString SecondCopyWarning
    = QStringLiteral("Já existe, uma cópia do sistema VODuzodavedo rodando neste computador!");

QString program()
{
    // Resolves the built program under the directory named by CORVALIS_BINARY_DIR, so each test
    // runs the real executable as a child process rather than linking its code.
    return QDir(qEnvironmentVariable("CORVALIS_BINARY_DIR")).filePath(QStringLiteral("src/app/corvalis-internacao"));
}

} // namespace

// Each test starts the program as a separate process against a fresh test database and a temporary
// settings directory, and judges it only by exit code, standard output, standard error and what
// ends up in the database or settings file.
class tst_ProgramStart : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before every test function, so each one gets its own new database and
    // settings directory and no run sees another's rows or conexao.json.
    void init();
    void startsToTheMainWindow();
    void refusals_data();
    void refusals();
    void startFailureIsToldInPlainWords_data();
    void startFailureIsToldInPlainWords();
    void secondCopyAndCloseAll();

private:
    // Builds the child's environment from the system one, overriding only the three variables the
    // program reads for settings location, dialogs and instance key.
    QProcessEnvironment environment() const;
    void writeSettings(const QByteArray &content);
    // Starts the program logging in as the administrator with the password
    // given (his own when empty) and waits for it to end.
    bool runToEnd(QProcess &p, const QString &password = {});

    // Held by pointer so init can replace it with a new database before each test; the previous
    // one is released at that moment.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_config;
};

// Writes settings that name both databases only by file path, with no server, so the program opens
// the test database files directly.
void tst_ProgramStart::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_config = std::make_unique<QTemporaryDir>();
    QJsonObject principal {{QStringLiteral("arquivo"), m_db->mainTarget().path}};
    QJsonObject sus {{QStringLiteral("arquivo"), m_db->susTarget().path}};
    writeSettings(
        QJsonDocument(QJsonObject {{QStringLiteral("principal"), principal}, {QStringLiteral("sus"), sus}}).toJson());
}

QProcessEnvironment tst_ProgramStart::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the program at the temporary settings directory, so it reads the conexao.json these
    // tests write and never the user's own settings.
    env.insert(QStringLiteral("CORVALIS_CONFIG_DIR"), m_config->path());
    // Dialogs go to standard error instead of windows, so an unattended run never blocks on a
    // message box and the tests can read each message as a line of text.
    env.insert(QStringLiteral("CORVALIS_DIALOGS"), QStringLiteral("stderr"));
    // The key carries this test process's pid, so two test runs on one machine do not see each
    // other's running copy; secondCopyAndCloseAll reuses the same key to find the lock file.
    env.insert(QStringLiteral("CORVALIS_INSTANCE_KEY"),
               QStringLiteral("corvalis-inicio-%1").arg(QCoreApplication::applicationPid()));
    return env;
}

void tst_ProgramStart::writeSettings(const QByteArray &content)
{
    // WriteOnly truncates the file, so settings written by refusals fully replace those from init;
    // the QFile destructor closes and flushes it when the function returns.
    QFile out(QDir(m_config->path()).filePath(QStringLiteral("conexao.json")));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(content);
}

bool tst_ProgramStart::runToEnd(QProcess &p, const QString &password)
{
    p.setProcessEnvironment(environment());
    // --exit-when-ready makes the program end on its own once the main window is reached, which is
    // why this helper can simply wait for the process to finish.
    p.start(program(), {QStringLiteral("--user"), TestDatabase::AdminName, QStringLiteral("--exit-when-ready")});
    // The password goes to standard input followed by a newline, and closing the write channel
    // marks the end of input; because an empty argument selects the administrator's own password,
    // no test can send an empty one.
    p.write((password.isEmpty() ? TestDatabase::AdminPassword : password).toUtf8() + '\n');
    p.closeWriteChannel();
    // Returns false if the program is still running after 60 seconds or never started; every
    // caller wraps this in QVERIFY.
    return p.waitForFinished(60000);
}

void tst_ProgramStart::startsToTheMainWindow()
{
    QProcess p;
    QVERIFY(runToEnd(p));
    // On failure the program's standard error becomes the test message, so the reason for a
    // refused start is shown.
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    QVERIFY(p.readAllStandardOutput().startsWith("ready "));
    // The start wrote this workstation into the list of machines.
    const RowSet machines = m_db->connection().select(QStringLiteral("SELECT USUARIO, NOME, DATA FROM MAQUINAS"));
    // Exactly one row: a single start must register the workstation once, not twice.
    QCOMPARE(machines.size(), 1);
    QCOMPARE(machines.value(0, 0).toString(), TestDatabase::AdminName);
    QVERIFY(!machines.value(0, 1).toString().isEmpty());
    QVERIFY(machines.value(0, 2).toDateTime().isValid());
}

void tst_ProgramStart::refusals_data()
{
    // An empty settings value keeps the valid file from init, and an empty sql runs nothing;
    // together with the rows below, exit code 2 means unreadable settings, 3 a database problem
    // and 4 a refused login.
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Truncated JSON, which the settings parser cannot read.
    QTest::newRow("damaged settings") << QByteArray("{\"principal\": ") << QString() << QString() << 2
                                      << "está danificado";
    QTest::newRow("database that does not exist")
        << QByteArray("{\"principal\": {\"arquivo\": \"/nao/existe/banco.fdb\"}}") << QString() << QString() << 3
        << "não existe";
    // Nothing is expected to listen on port 1 of the local host, so the connection attempt gets no
    // answer.
    QTest::newRow("server that does not answer")
        << QByteArray("{\"principal\": {\"servidor\": \"127.0.0.1\", \"porta\": 1, \"arquivo\": \"/x.fdb\"}}")
        << QString() << QString() << 3 << "não respondeu";
    QTest::newRow("wrong password") << QByteArray() << "errada" << QString() << 4 << "Usuário ou senha inválidos";
    // Adds a schema version row numbered 9999, which the program must take as a database newer
    // than itself and refuse with exit code 3.
    QTest::newRow("newer database") << QByteArray() << QString()
                                    << "INSERT INTO SCHEMA_VERSION (VERSION, NM_ARQUIVO) VALUES (9999, 'x')" << 3
                                    << "mais nova";
}

void tst_ProgramStart::refusals()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, password);
    QFETCH(QString, sql);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    if (!settings.isEmpty())
        writeSettings(settings);
    if (!sql.isEmpty())
        m_db->connection().execute(sql);
    // The test's own connection is closed first, so it holds no attachment while the program opens
    // the same database.
    m_db->connection().close();

    QProcess p;
    QVERIFY(runToEnd(p, password));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // NormalExit means the program ended by itself with an exit code rather than crashing.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == exitCode, qPrintable(err));
    QVERIFY2(err.contains(message), qPrintable(err));
    // Writing nothing on refusal means conexao.json must still hold exactly the bytes this test
    // wrote, so even damaged settings are left as they were, not rewritten.
    if (!settings.isEmpty()) {
        QFile in(QDir(m_config->path()).filePath(QStringLiteral("conexao.json")));
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), settings);
    }
}

void tst_ProgramStart::startFailureIsToldInPlainWords_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("engineLine"); // in the log, never in the message
    // An empty engineLine means there is no log line to look for in that case.
    QTest::newRow("damaged settings") << QByteArray("{\"principal\": ") << "Configuração da conexão"
                                      << "o texto não está no formato JSON"
                                      << "";
    QTest::newRow("server that does not answer")
        << QByteArray("{\"principal\": {\"servidor\": \"127.0.0.1\", \"porta\": 1, \"arquivo\": \"/x.fdb\"}}")
        << "Conexão com o banco de dados"
        << "O servidor de banco de dados 127.0.0.1 (porta 1) não respondeu. Verifique se ele está ligado e acessível."
        << "no answer from 127.0.0.1:1";
}

// The clerk's message box holds the plain Portuguese message and nothing
// else; what the parser or the engine said goes to the log.
void tst_ProgramStart::startFailureIsToldInPlainWords()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, engineLine);
    writeSettings(settings);
    QProcess p;
    QVERIFY(runToEnd(p));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QString shown; // the message box, as the unattended dialogs write it
    for (const QString &line : err.split(u'\n')) {
        // A dialog line has the form "title: message", so the title and the two characters of ": "
        // are cut off; if several lines match, the last one wins.
        if (line.startsWith(title + QStringLiteral(": ")))
            shown = line.mid(title.size() + 2);
    }
    QVERIFY2(shown.contains(message), qPrintable(err));
    // The shown text must have no details section appended to it.
    QVERIFY2(!shown.contains(u"Detalhes"), qPrintable(shown));
    // Nothing but Portuguese: the lines the parser and the engine write are English.
    for (const char *english : {"unterminated", "illegal", "network request", "Unable to complete", "Failed"})
        QVERIFY2(!shown.contains(QString::fromLatin1(english), Qt::CaseInsensitive), qPrintable(shown));
    // The engine's own words are searched for in all of standard error, where the log goes, not in
    // the shown message.
    if (!engineLine.isEmpty())
        QVERIFY2(err.contains(engineLine, Qt::CaseInsensitive), qPrintable(err));
}

void tst_ProgramStart::secondCopyAndCloseAll()
{
    const QProcessEnvironment env = environment();
    QProcess first;
    first.setProcessEnvironment(env);
    // This copy gets no --exit-when-ready, so it stays running until the close request below.
    first.start(program(), {QStringLiteral("--user"), TestDatabase::AdminName});
    first.write(TestDatabase::AdminPassword.toUtf8() + '\n');
    first.closeWriteChannel();
    // This sets the test process's own key to the child's value, so lockFilePath, computed here,
    // names the same lock file the first copy creates.
    qputenv("CORVALIS_INSTANCE_KEY", env.value(QStringLiteral("CORVALIS_INSTANCE_KEY")).toUtf8());
    const QString lock = TadpInstanceControl::lockFilePath();
    // The lock file appearing shows the first copy has claimed the instance; the second copy is
    // started only after that, within 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(lock), 30000);

    QProcess second;
    second.setProcessEnvironment(env);
    // The second copy gets no user and no password on standard input; it must be refused, with
    // exit code 1, before any login is attempted.
    second.start(program(), {QStringLiteral("--exit-when-ready")});
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitCode(), 1);
    QVERIFY(QString::fromUtf8(second.readAllStandardError()).contains(SecondCopyWarning));

    // The close request is answered once the running copy listens.
    QProcess closer;
    closer.setProcessEnvironment(env);
    QElapsedTimer wait;
    wait.start();
    // The lock can appear before the running copy accepts close requests, so --close-all is
    // retried every 200 ms for up to 30 seconds and only the last exit code is checked.
    do {
        closer.start(program(), {QStringLiteral("--close-all")});
        QVERIFY(closer.waitForFinished(30000));
        if (closer.exitCode() == 0)
            break;
        QThread::msleep(200);
    } while (wait.elapsed() < 30000);
    QCOMPARE(closer.exitCode(), 0);
    // After close-all, the first copy must end on its own with exit code 0.
    QVERIFY(first.waitForFinished(30000));
    QCOMPARE(first.exitCode(), 0);
}

CORVALIS_TEST_GUILESS_MAIN(tst_ProgramStart)
#include "tst_ProgramStart.moc"
