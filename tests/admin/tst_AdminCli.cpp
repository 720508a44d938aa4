// corvalis-admin as scripts use it: exit codes, messages, and what it writes.

#include "DischargeLookups.h"
#include "MovementHistoryCheck.h"
#include "SigtapArchive.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include "auth/UserDirectory.h"
#include "db/MigrationRunner.h"
#include "services/ConfigStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace corvalis;
using corvalis::test::TestDatabase;

namespace {

// The outcome of one run of the tool: its exit code and everything it wrote to stdout and stderr,
// decoded as UTF-8.
struct Result
{
    // run returns a default Result when the process does not finish in time, so code stays -1.
    // That matches none of the exit codes the tests expect, so a hang fails the checks.
    int code = -1;
    QString out;
    QString err;
};

// The workstation's settings naming the two embedded databases.
void writeSettings(const QString &dir, const QString &main, const QString &sus = {})
{
    // Opening with Truncate replaces any earlier conexao.json in the folder.
    // statusTellsBothDatabases relies on this when it calls writeSettings twice on the same
    // folder.
    QFile out(QDir(dir).filePath(QStringLiteral("conexao.json")));
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The JSON is assembled by formatting strings. With main "/tmp/a.fdb" and no SUS path the text
    // is {"principal": {"arquivo": "/tmp/a.fdb"}}.
    QString json = QStringLiteral("{\"principal\": {\"arquivo\": \"%1\"}").arg(main);
    // With no SUS path the settings name only the main database. helpAndQuiet uses this form to
    // point status at a file that does not exist.
    if (!sus.isEmpty())
        json += QStringLiteral(", \"sus\": {\"arquivo\": \"%1\"}").arg(sus);
    // The closing brace is added last, so the settings end as one object whether or not the "sus"
    // member was added.
    out.write((json + u'}').toUtf8());
}

} // namespace

// Each slot runs the built tool as a separate process through run, and QTest calls the slots in
// the order they are declared. createDemoHospital, createRefusesAnExistingFile and
// statusAndMigrate write into the shared m_dir, so their files persist for the later slots. The
// other slots mostly give run their own configuration folder.
class tst_AdminCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void createDemoHospital();
    void createRefusesAnExistingFile();
    void statusAndMigrate();
    void newerDatabaseIsLeftAlone();
    void passwd();
    void refusals_data();
    void refusals();
    void helpAndQuiet();
    void statusTellsBothDatabases();
    void shortPasswordsAreRefused_data();
    void shortPasswordsAreRefused();
    void backupAndRestore();
    void importsTheSusTables();

private:
    Result run(const QStringList &args, const QByteArray &input = {}, const QString &configDir = {});
    // A single temporary folder for the whole test object. run points the tool's configuration at
    // its "config" subfolder and its data at its "dados" subfolder, and the create tests put their
    // files here.
    QTemporaryDir m_dir;
};

// The binary is found under CORVALIS_BINARY_DIR, and the environment sends the tool's settings and
// data into the test's folders. The input is written before stdin is closed, so a tool reading a
// password with --password-stdin gets the text followed by end of input and does not wait. An
// empty configDir selects m_dir's config folder.
Result tst_AdminCli::run(const QStringList &args, const QByteArray &input, const QString &configDir)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVALIS_CONFIG_DIR"),
               configDir.isEmpty() ? m_dir.filePath(QStringLiteral("config")) : configDir);
    // The data folder is always m_dir/dados. A create with no path puts its database there, as
    // statusAndMigrate later shows by opening dados/corvalis.fdb.
    env.insert(QStringLiteral("CORVALIS_DATA_DIR"), m_dir.filePath(QStringLiteral("dados")));
    p.setProcessEnvironment(env);
    p.start(QDir(qEnvironmentVariable("CORVALIS_BINARY_DIR")).filePath(QStringLiteral("src/admin/corvalis-admin")),
            args);
    p.write(input);
    p.closeWriteChannel();
    // A guard against a hang only: making a demo hospital (months of history
    // and the SUS tables) takes minutes on a busy machine.
    if (!p.waitForFinished(900000))
        return {};
    // stdout and stderr are decoded as UTF-8 because the messages checked carry accented text such
    // as "Já existe".
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

void tst_AdminCli::initTestCase()
{
    // The environment is prepared before any TestDatabase is built. The folder check guards every
    // path that run derives from m_dir.
    TestDatabase::prepareEnvironment();
    QVERIFY(m_dir.isValid());
}

// A single create with --demo must yield two files: the main database at the given path and a SUS
// database named with "-sus" beside it. The slot then opens both directly and checks that the demo
// holds enough rows of each kind, and enough history, for the desk's screens and the SUS export to
// have something to work on.
void tst_AdminCli::createDemoHospital()
{
    const QString path = m_dir.filePath(QStringLiteral("demo/hospital.fdb"));
    // The password comes through stdin with a trailing newline. The same text must then
    // authenticate the user "admin".
    const Result r = run({QStringLiteral("create"), path, QStringLiteral("--demo"), QStringLiteral("--password-stdin")},
                         "Senha Forte 1\n");
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(QFileInfo::exists(m_dir.filePath(QStringLiteral("demo/hospital-sus.fdb"))));

    DatabaseTarget target;
    target.path = path;
    Connection c(QStringLiteral("demo"), target);
    c.open();
    QVERIFY(UserDirectory(c).authenticate(QStringLiteral("admin"), QStringLiteral("Senha Forte 1")).isValid());
    // count runs a one-value query on the main database and converts the result to int. Most
    // checks are lower bounds, so a larger demo still passes them.
    auto count = [&c](const char *sql) { return c.scalar(QString::fromUtf8(sql)).toInt(); };
    QVERIFY(count("SELECT COUNT(*) FROM SETORES WHERE INTERNAMENTO = 'T'") >= 4);
    QVERIFY(count("SELECT COUNT(DISTINCT CD_TIPO_QUARTO) FROM INT_QUARTO") >= 3);
    QVERIFY(count("SELECT COUNT(DISTINCT CD_ESPECIALIDADE) FROM INT_QUARTO") >= 4);
    QVERIFY(count("SELECT COUNT(*) FROM INT_LEITO") >= 40);
    QVERIFY(count("SELECT COUNT(*) FROM MEDICOS WHERE INTERNO = 'F'") >= 1);
    QVERIFY(count("SELECT COUNT(*) FROM MEDICOS WHERE FL_ATIVO = 'F'") >= 1);
    QCOMPARE(count("SELECT COUNT(*) FROM CONVENIOS WHERE COD = 1 AND TP_CONVENIO = '1'"), 1);
    QVERIFY(count("SELECT COUNT(*) FROM CONVENIOS WHERE TP_CONVENIO = '2' AND FL_EXIGE_CARTAO = 'T' "
                  "AND FL_EXIGE_GUIA = 'T'")
            >= 1);
    QVERIFY(count("SELECT COUNT(*) FROM CONVENIOS WHERE TP_CONVENIO = '2' AND FL_EXIGE_CARTAO = 'F'") >= 1);
    QVERIFY(count("SELECT COUNT(*) FROM GLO_ESPECIALIDADES") >= 5);
    QVERIFY(count("SELECT COUNT(*) FROM INT_TIPO_INTERNAMENTO") >= 3);
    QVERIFY(count("SELECT COUNT(*) FROM INT_TIPO_ALTA") >= 8);
    QVERIFY(count("SELECT COUNT(*) FROM CEP") >= 5);
    // CONTAINING with accented capitals and, below, with '''' (one quote in SQL) requires the demo
    // names to carry characters that need care in queries and exports.
    QVERIFY(count("SELECT COUNT(*) FROM CLIENTES WHERE NOME CONTAINING 'Ã' OR NOME CONTAINING 'Ç' "
                  "OR NOME CONTAINING 'Á' OR NOME CONTAINING 'Ê'")
            >= 1);
    QVERIFY(count("SELECT COUNT(*) FROM CLIENTES WHERE NOME CONTAINING ''''") >= 1);

    // Months of history made through the desk's operations.
    QVERIFY(count("SELECT COUNT(*) FROM INT_INTERNAMENTOS") >= 300);
    // At least 80 days between the earliest admission and now shows the history is spread over
    // months rather than made on one day.
    QVERIFY(count("SELECT DATEDIFF(DAY FROM MIN(DT_INTERNACAO) TO CURRENT_TIMESTAMP) FROM INT_INTERNAMENTOS") >= 80);
    QVERIFY(count("SELECT COUNT(*) FROM INT_INTERNAMENTOS WHERE DT_ALTA IS NULL") >= 5);
    QVERIFY(count("SELECT COUNT(*) FROM INT_ALTAS WHERE CD_TIPO_ALTA IN (41, 42, 43)") >= 1);
    QVERIFY(count("SELECT COUNT(*) FROM INT_ALTAS WHERE CD_TIPO_ALTA = 31") >= 1);
    QVERIFY(count("SELECT COUNT(*) FROM INT_ALTAS WHERE TIPO_ALTA = 'R'") >= 1);
    QVERIFY(count("SELECT COUNT(*) FROM INT_INTERNAMENTOS WHERE TP_INTERNAMENTO = 'C'") >= 1);
    // The movement table must hold more rows than there are admissions in total.
    QVERIFY(count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV_DUP") > count("SELECT COUNT(*) FROM INT_INTERNAMENTOS"));
    // The bed map is asked for the date 30 days back, and at least 10 beds must be occupied then.
    // The past is therefore populated, not only the present.
    QVERIFY(count("SELECT COUNT(*) FROM PP_INT_GET_MAPA_LEITOS(DATEADD(DAY, -30, CURRENT_TIMESTAMP)) "
                  "WHERE STATUS = 'OCUPADO'")
            >= 10);
    // Each check method returns an empty string when the history agrees and a description
    // otherwise. It is called twice, once to test the result and once to give QVERIFY2 its
    // message.
    corvalis::test::MovementHistoryCheck check(c);
    QVERIFY2(check.leitosNuncaCompartilhados().isEmpty(), qPrintable(check.leitosNuncaCompartilhados()));
    QVERIFY2(check.operacoesInteiras().isEmpty(), qPrintable(check.operacoesInteiras()));
    DatabaseTarget susTarget;
    susTarget.path = m_dir.filePath(QStringLiteral("demo/hospital-sus.fdb"));
    Connection sus(QStringLiteral("demo-sus"), susTarget);
    sus.open();
    QVERIFY(sus.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_INTERNACAO")).toInt() >= 100);
    QVERIFY2(check.exportacaoConcorda(sus).isEmpty(), qPrintable(check.exportacaoConcorda(sus)));

    // The CID and procedure lookups of a first discharge have rows.
    QCOMPARE(count("SELECT COUNT(*) FROM SUN_TB_CID WHERE FL_STATUS = 'T'"), 14230);
    // The exact counts belong to the competence 202012 tables that create imports, and the tool's
    // stdout must report that import.
    QCOMPARE(count("SELECT COUNT(*) FROM SUN_RL_PROCEDIMENTO_CID WHERE DT_COMPETENCIA = '202012'"), 79786);
    QVERIFY(r.out.contains(u"Tabela unificada da competência 202012 importada."));
    // A newcomer's first discharge with the default settings asks for the
    // primary CID and the procedure: both are found for a patient in hospital.
    QCOMPARE(ConfigStore(c).empresa(QStringLiteral("FL_ALTA_CID1")), QStringLiteral("T"));
    // Takes the lowest-coded admission still open, with the patient's sex and age in whole years
    // at admission. The procedure lookup below needs both.
    const RowSet internado = c.select(QStringLiteral(
        "SELECT FIRST 1 C.SEXO, DATEDIFF(YEAR FROM C.NASCIMENTO TO I.DT_INTERNACAO) FROM INT_INTERNAMENTOS I "
        "JOIN CLIENTES C ON C.REGISTRO = I.CD_PACIENTE WHERE I.DT_ALTA IS NULL ORDER BY I.CD_INTERNAMENTO"));
    QVERIFY(!internado.isEmpty());
    const QString sexo = internado.value(0, 0).toString();
    DischargeLookups lookups(c);
    // The lookups work on the competence that create imported, so the CID and procedure queries
    // below find rows.
    QCOMPARE(lookups.competence(), QStringLiteral("202012"));
    const DischargeLookups::Resposta cid = lookups.cid(Recusa::Campo::Cid1, QStringLiteral("J189"), sexo);
    QVERIFY(!cid.recusa);
    QCOMPARE(cid.nome, QStringLiteral("PNEUMONIA NAO ESPECIFICADA"));
    // The procedure is checked with the same CID, the imported competence, and the age and sex of
    // the patient in hospital. No refusal may come back.
    QVERIFY(!lookups
                 .procedure(QStringLiteral("0303140151"), QStringLiteral("J189"), lookups.competence(),
                            internado.value(0, 1).toInt(), sexo)
                 .recusa);
}

// A non-database file at the target path is refused with exit code 6 and "Já existe". The file's
// bytes are unchanged, and no "-sus" companion appears, so nothing is written before the refusal.
void tst_AdminCli::createRefusesAnExistingFile()
{
    const QString path = m_dir.filePath(QStringLiteral("existe.fdb"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("nao e um banco");
    }
    // "senha longa" has 11 characters, above the 8-character minimum that shortPasswordsAreRefused
    // checks. The refusal can only come from the existing file.
    const Result r = run({QStringLiteral("create"), path, QStringLiteral("--password-stdin")}, "senha longa\n");
    QCOMPARE(r.code, 6);
    QVERIFY(r.err.contains(u"Já existe"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("nao e um banco"));
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("existe-sus.fdb"))));
}

void tst_AdminCli::statusAndMigrate()
{
    // Exit code 4 is what status gives when there is no database at the default place. Nothing has
    // been created there yet.
    QCOMPARE(run({QStringLiteral("status")}).code, 4); // no database at the default place yet
    // With no path, create writes to the default place under the data folder that run sets.
    const Result created = run({QStringLiteral("create"), QStringLiteral("--password-stdin")}, "senha longa\n");
    QVERIFY2(created.code == 0, qPrintable(created.err));
    QCOMPARE(run({QStringLiteral("status")}).code, 0);

    // Each block below limits a connection's lifetime to the edit, which ends before the tool runs
    // against the same file.
    DatabaseTarget target;
    target.path = m_dir.filePath(QStringLiteral("dados/corvalis.fdb"));
    {
        Connection c(QStringLiteral("antigo"), target);
        c.open();
        // Deleting the row of the latest script version makes the file look one version behind,
        // and status then answers 5.
        c.execute(QStringLiteral("DELETE FROM SCHEMA_VERSION WHERE VERSION = ?"),
                  {SchemaScripts::mainDatabase().latestVersion()});
    }
    QCOMPARE(run({QStringLiteral("status")}).code, 5);
    {
        Connection c(QStringLiteral("antigo"), target);
        c.open();
        // Putting the row back makes the file current again. migrate must then report "0
        // migrações" and status return to 0.
        c.execute(QStringLiteral("INSERT INTO SCHEMA_VERSION (VERSION, NM_ARQUIVO) VALUES (?, 'x')"),
                  {SchemaScripts::mainDatabase().latestVersion()});
    }
    const Result migrated = run({QStringLiteral("migrate")});
    QCOMPARE(migrated.code, 0);
    QVERIFY2(migrated.out.contains(u"0 migrações"), qPrintable(migrated.out));
    QCOMPARE(run({QStringLiteral("status")}).code, 0);
}

// A version row of 9999 is beyond the scripts shown to the tool. migrate refuses with exit code 3
// and a message containing "mais nova".
void tst_AdminCli::newerDatabaseIsLeftAlone()
{
    TestDatabase db;
    db.connection().execute(QStringLiteral("INSERT INTO SCHEMA_VERSION (VERSION, NM_ARQUIVO) VALUES (9999, 'x')"));
    // The test's own connection is closed before the tool opens the same database file.
    db.connection().close();
    const Result r = run({QStringLiteral("migrate"), db.mainTarget().path});
    QCOMPARE(r.code, 3);
    QVERIFY(r.err.contains(u"mais nova"));
}

void tst_AdminCli::passwd()
{
    TestDatabase db;
    db.connection().close();
    // The user is named "ADMIN" on the command line, yet the new password then authenticates
    // "admin", so the name is matched without regard to case.
    const Result r = run(
        {QStringLiteral("passwd"), db.mainTarget().path, QStringLiteral("ADMIN"), QStringLiteral("--password-stdin")},
        "nova senha\n");
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(
        UserDirectory(db.connection()).authenticate(QStringLiteral("admin"), QStringLiteral("nova senha")).isValid());
    db.connection().close();
    // A user that does not exist gives exit code 4.
    QCOMPARE(run({QStringLiteral("passwd"), db.mainTarget().path, QStringLiteral("fulano"),
                  QStringLiteral("--password-stdin")},
                 "senha longa\n")
                 .code,
             4);
}

// Each row pairs arguments, and optionally the content of conexao.json, with the expected exit
// code and a fragment that stderr must contain.
void tst_AdminCli::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("no command") << QStringList {} << QByteArray() << 1 << "Uso:";
    QTest::newRow("unknown command") << QStringList {QStringLiteral("apagar")} << QByteArray() << 1 << "desconhecido";
    // A password given as an argument is refused as an invalid argument with code 1. A password
    // reaches the tool only through stdin.
    QTest::newRow("password on the command line is not an option")
        << QStringList {QStringLiteral("create"), QStringLiteral("/tmp/x.fdb"), QStringLiteral("--password"),
                        QStringLiteral("segredo")}
        << QByteArray() << 1 << "Argumento inválido";
    // When an option stands where --sus expects its path, the message names the option that lacks
    // its value.
    QTest::newRow("an option where a path belongs")
        << QStringList {QStringLiteral("create"), QStringLiteral("/tmp/x.fdb"), QStringLiteral("--sus"),
                        QStringLiteral("--demo")}
        << QByteArray() << 1 << "Argumento inválido: --sus";
    QTest::newRow("migrate a file that does not exist")
        << QStringList {QStringLiteral("migrate"), QStringLiteral("/nao/existe/banco.fdb")} << QByteArray() << 2
        << "não existe";
    // The target uses the host/port:path form. Port 1 on the local host is expected to give no
    // answer, which the tool reports with code 2.
    QTest::newRow("server that does not answer")
        << QStringList {QStringLiteral("migrate"), QStringLiteral("127.0.0.1/1:/x.fdb")} << QByteArray() << 2
        << "não respondeu";
    // The settings "{ nada" are not valid JSON. status reports them as damaged with code 7 before
    // touching any database.
    QTest::newRow("damaged settings") << QStringList {QStringLiteral("status")} << QByteArray("{ nada") << 7
                                      << "danificado";
    QTest::newRow("unknown option of status")
        << QStringList {QStringLiteral("status"), QStringLiteral("--bogus")} << QByteArray() << 1 << "--bogus";
    QTest::newRow("an option another command takes")
        << QStringList {QStringLiteral("status"), QStringLiteral("--demo")} << QByteArray() << 1 << "--demo";
    QTest::newRow("unknown option of passwd")
        << QStringList {QStringLiteral("passwd"), QStringLiteral("admin"), QStringLiteral("--force")} << QByteArray()
        << 1 << "--force";
    QTest::newRow("backup without a folder")
        << QStringList {QStringLiteral("backup")} << QByteArray() << 1 << "pasta de destino";
    QTest::newRow("backup into a folder that does not exist")
        << QStringList {QStringLiteral("backup"), QStringLiteral("/nao/existe")} << QByteArray() << 1 << "não existe";
    QTest::newRow("restore of a missing file")
        << QStringList {QStringLiteral("restore"), QStringLiteral("/nao/existe.fbk"), QStringLiteral("/tmp/novo.fdb")}
        << QByteArray() << 1 << "não existe";
}

// Every row gets a fresh, empty configuration folder, and conexao.json is written only when the
// row supplies settings, so no row sees another's settings. Every row is given the same short
// input on stdin.
void tst_AdminCli::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, settings);
    QFETCH(int, code);
    QFETCH(QString, message);
    QTemporaryDir config;
    if (!settings.isEmpty()) {
        QFile out(config.filePath(QStringLiteral("conexao.json")));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(settings);
    }
    const Result r = run(args, "senha\n", config.path());
    // On failure, the message shows the actual exit code followed by stderr.
    QVERIFY2(r.code == code, qPrintable(QString::number(r.code) + u' ' + r.err));
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

// --help, -h, and --help after a command must all print usage to stdout, list the backup command,
// exit with 0 and leave stderr empty.
void tst_AdminCli::helpAndQuiet()
{
    for (const QStringList &args :
         {QStringList {QStringLiteral("--help")}, QStringList {QStringLiteral("status"), QStringLiteral("--help")},
          QStringList {QStringLiteral("-h")}}) {
        const Result r = run(args);
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.startsWith(u"Uso:"));
        QVERIFY(r.out.contains(u"backup PASTA"));
        QVERIFY(r.err.isEmpty());
    }
    // Quiet: nothing at all, whatever the outcome; the exit code tells.
    TestDatabase db;
    // Closed so that the tool can open the database files that writeSettings names.
    db.connection().close();
    QTemporaryDir config;
    // Both paths are given, so status finds both databases and succeeds. With --quiet, stdout and
    // stderr must both stay empty.
    writeSettings(config.path(), db.mainTarget().path, db.susTarget().path);
    const Result ok = run({QStringLiteral("status"), QStringLiteral("--quiet")}, {}, config.path());
    QCOMPARE(ok.code, 0);
    QVERIFY2(ok.out.isEmpty() && ok.err.isEmpty(), qPrintable(ok.out + ok.err));
    QTemporaryDir empty;
    // The settings name a main file that does not exist. Even then, -q keeps both streams empty,
    // and only code 4 reports the missing database.
    writeSettings(empty.path(), empty.filePath(QStringLiteral("nada.fdb")));
    const Result missing = run({QStringLiteral("status"), QStringLiteral("-q")}, {}, empty.path());
    QCOMPARE(missing.code, 4);
    QVERIFY(missing.out.isEmpty() && missing.err.isEmpty());
    // With --quiet a successful passwd writes nothing to stdout. Only stdout is checked here.
    const Result passwd = run({QStringLiteral("passwd"), db.mainTarget().path, QStringLiteral("admin"),
                               QStringLiteral("--password-stdin"), QStringLiteral("--quiet")},
                              "outra senha longa\n");
    QCOMPARE(passwd.code, 0);
    QVERIFY(passwd.out.isEmpty());
}

// status must name each database by its label and path: the main one and the SUS billing one.
void tst_AdminCli::statusTellsBothDatabases()
{
    TestDatabase db;
    db.connection().close();
    QTemporaryDir config;
    writeSettings(config.path(), db.mainTarget().path, db.susTarget().path);
    Result r = run({QStringLiteral("status")}, {}, config.path());
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.contains(u"Banco principal") && r.out.contains(db.mainTarget().path), qPrintable(r.out));
    QVERIFY2(r.out.contains(u"Banco do faturamento SUS") && r.out.contains(db.susTarget().path), qPrintable(r.out));

    // The main database is fine, the SUS billing one is missing: told, and
    // the exit code says so.
    writeSettings(config.path(), db.mainTarget().path, m_dir.filePath(QStringLiteral("sem-sus.fdb")));
    // The same conexao.json is overwritten with a SUS path that has no file. status still
    // describes the main database but exits with 4.
    r = run({QStringLiteral("status")}, {}, config.path());
    QCOMPARE(r.code, 4);
    QVERIFY(r.out.contains(u"Banco principal"));
    QVERIFY(r.out.contains(u"não há banco em"));
}

// The same refusal is expected from both commands that take a password.
void tst_AdminCli::shortPasswordsAreRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("create") << "create";
    QTest::newRow("passwd") << "passwd";
}

// "1234567" has seven characters, one below the minimum. Both commands exit with 1 and the minimum
// in the message. create leaves no file, and passwd leaves the original administrator password
// working.
void tst_AdminCli::shortPasswordsAreRefused()
{
    QFETCH(QString, command);
    TestDatabase db;
    db.connection().close();
    // create gets a path of its own in m_dir, while passwd targets the TestDatabase's main file.
    const QString path = command == u"create" ? m_dir.filePath(QStringLiteral("curta.fdb")) : db.mainTarget().path;
    QStringList args {command, path};
    if (command == u"passwd")
        args << QStringLiteral("admin");
    args << QStringLiteral("--password-stdin");
    // This input reaches the tool through --password-stdin.
    const Result r = run(args, "1234567\n");
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(u"mínimo 8 caracteres"), qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("curta.fdb"))));
    QVERIFY(
        UserDirectory(db.connection()).authenticate(TestDatabase::AdminName, TestDatabase::AdminPassword).isValid());
}

// A marker patient is inserted before the backup, so the restored file can be checked by content.
// backup writes one .fbk per database, with the names checked below.
void tst_AdminCli::backupAndRestore()
{
    TestDatabase db;
    db.connection().execute(QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME) VALUES (NEXT VALUE FOR "
                                           "GEN_CLIENTES_ID, 'PACIENTE DO BACKUP')"));
    // Closed before the backup, so the tool works on a database the test is not holding open.
    db.connection().close();
    QTemporaryDir config;
    writeSettings(config.path(), db.mainTarget().path, db.susTarget().path);
    QTemporaryDir folder;
    const Result backup = run({QStringLiteral("backup"), folder.path(), QStringLiteral("--quiet")}, {}, config.path());
    QVERIFY2(backup.code == 0, qPrintable(backup.err));
    QVERIFY(backup.out.isEmpty());
    // This is the main database's backup, and it is the one restored below.
    const QString main = folder.filePath(QStringLiteral("qxdados.fbk"));
    QVERIFY(QFileInfo(main).size() > 0);
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("hospital.fbk"))).size() > 0);

    const QString restored = folder.filePath(QStringLiteral("restaurado.fdb"));
    // restore makes a new database file, and its report must contain "restaurado e conferido". The
    // marker patient must be found in the restored copy.
    const Result restore = run({QStringLiteral("restore"), main, restored}, {}, config.path());
    QVERIFY2(restore.code == 0, qPrintable(restore.err));
    QVERIFY2(restore.out.contains(u"restaurado e conferido"), qPrintable(restore.out));
    DatabaseTarget target;
    target.path = restored;
    Connection c(QStringLiteral("restaurado"), target);
    c.open();
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE NOME = 'PACIENTE DO BACKUP'")).toInt(), 1);
    c.close();
    // Never over an existing database.
    QCOMPARE(run({QStringLiteral("restore"), main, restored}, {}, config.path()).code, 6);
}

// SigtapArchive writes a zip for one competence. The tool's report must give the counts of tables
// and records, the tables created and the competences kept, and three procedures must be stored.
void tst_AdminCli::importsTheSusTables()
{
    corvalis::test::TestDatabase db;
    const QString database = db.mainTarget().path;
    QTemporaryDir files;

    const QString archive = corvalis::test::SigtapArchive(QStringLiteral("202005"))
                                .write(files.filePath(QStringLiteral("TabelaUnificada_202005.zip")));
    Result r = run({QStringLiteral("import-sigtap"), archive, database});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(r.out.contains(u"Carregando metadados."));
    QVERIFY2(r.out.contains(u"Competência 202005: 5 tabelas, 13 registros (2 tabelas criadas, 0 colunas incluídas); "
                            u"mantidas as competências desde 201911."),
             qPrintable(r.out));
    QCOMPARE(db.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM SUN_TB_PROCEDIMENTO")).toInt(), 3);

    // Refused archives change nothing and say why, with their own exit code.
    corvalis::test::SigtapArchive unsafe(QStringLiteral("202006"));
    // A member named "../fora.txt" would leave the extraction folder. The import is refused with
    // code 8 and the member's name, and MAX(DT_COMPETENCIA) stays at 202005.
    unsafe.setMember(QStringLiteral("../fora.txt"), "x");
    r = run({QStringLiteral("import-sigtap"), unsafe.write(files.filePath(QStringLiteral("inseguro.zip"))), database});
    QCOMPARE(r.code, 8);
    QVERIFY2(r.err.contains(u"o membro \"../fora.txt\" sairia da pasta de extração"), qPrintable(r.err));
    QCOMPARE(db.connection().scalar(QStringLiteral("SELECT MAX(DT_COMPETENCIA) FROM SUN_TB_PROCEDIMENTO")).toString(),
             QStringLiteral("202005"));
    // A path that names no archive gets the same exit code 8.
    r = run({QStringLiteral("import-sigtap"), files.filePath(QStringLiteral("nao-existe.zip")), database});
    QCOMPARE(r.code, 8);
    QVERIFY(r.err.contains(u"não existe"));

    // The price sample is read from the source tree through CORVALIS_SOURCE_DIR.
    const QString prices = QDir(qEnvironmentVariable("CORVALIS_SOURCE_DIR"))
                               .filePath(QStringLiteral("tests/sus-core/data/brasindice_amostra.txt"));
    // With --quiet, stdout stays empty, yet the warnings about the laboratory seen twice and the
    // price that is not a number still appear on stderr. Four items are stored.
    r = run({QStringLiteral("import-prices"), prices, database, QStringLiteral("--quiet")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains(u"Aviso: Linha 5: o laboratório 002 já veio diferente na linha 3; ficou o da linha 3."),
             qPrintable(r.err));
    QVERIFY(r.err.contains(u"Aviso: preços que não são números, gravados como 0: 1."));
    QCOMPARE(db.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM FAT_BR_LAB_ITEM_APR")).toInt(), 4);

    // import-prices with no arguments is a usage error (1). Importing into a database file that
    // does not exist gives 4.
    QCOMPARE(run({QStringLiteral("import-prices")}).code, 1);
    QCOMPARE(run({QStringLiteral("import-sigtap"), archive, m_dir.filePath(QStringLiteral("nenhum.fdb"))}).code, 4);
}

CORVALIS_TEST_GUILESS_MAIN(tst_AdminCli)
#include "tst_AdminCli.moc"
