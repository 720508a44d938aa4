// Backups and verified restores with gbak, of the embedded file and through
// a real Firebird server on loopback, taken while two other processes write.

#include "FirebirdTestServer.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include "BackupJob.h"
#include "DatabaseBackup.h"
#include "DatabaseCensus.h"
#include "auth/UserDirectory.h"
#include "db/DatabaseCreator.h"
#include "db/DatabaseError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Rows of the writers' pairs: log entries and patients carrying them.
struct Pairs
{
    int logs = 0;
    int patients = 0;
};

// Counts the writers' log rows and patients inside one transaction, so both numbers come from the
// same snapshot and a pair committed between the two SELECTs cannot make them differ.
Pairs pairs(Connection &c)
{
    Transaction snapshot(c);
    Pairs p;
    p.logs
        = c.scalar(QStringLiteral("SELECT COUNT(*) FROM LOG_SISTEMA WHERE DESCRICAO STARTING WITH 'ESTACAO'")).toInt();
    p.patients = c.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE NOME STARTING WITH 'ESTACAO'")).toInt();
    snapshot.commit();
    return p;
}

// Starts two shared_database_writer processes on the target, tagged ESTACAO0 and ESTACAO1, each
// asked for count pairs; pairs() counts rows by that tag prefix. With count 600 the quiet backup
// at the end expects 2 × 600 = 1200 log rows.
class Writers
{
public:
    Writers(const DatabaseTarget &target, int count)
    {
        const QString program = QDir(qEnvironmentVariable("CORVALIS_BINARY_DIR"))
                                    .filePath(QStringLiteral("tests/platform/shared_database_writer"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The password reaches the writers through ISC_PASSWORD rather than their command line;
        // embedded targets have none, and nothing is added.
        if (!target.password.isEmpty())
            env.insert(QStringLiteral("ISC_PASSWORD"), target.password);
        for (int i = 0; i < 2; ++i) {
            auto *p = new QProcess;
            p->setProcessEnvironment(env);
            p->start(program, {target.connectionString(), QString::number(count), QStringLiteral("ESTACAO%1").arg(i)});
            m_processes << p;
        }
    }
    // The object owns its QProcess pointers. Deleting a QProcess that is still running kills it,
    // so a test that fails early leaves no writer behind.
    ~Writers() { qDeleteAll(m_processes); }

    // Waits for each writer in turn, up to five minutes apiece, and stops at the first one that
    // times out, crashes or exits non-zero. In the last two cases error holds that writer's
    // standard error.
    bool finish(QString *error)
    {
        for (QProcess *p : std::as_const(m_processes)) {
            // A writer may have ended already while the backup ran (the event
            // loop saw it end): waiting for it then answers false.
            if (p->state() != QProcess::NotRunning && !p->waitForFinished(300000)) {
                *error = QStringLiteral("a writer did not end");
                return false;
            }
            if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
                *error = QString::fromUtf8(p->readAllStandardError());
                return false;
            }
        }
        return true;
    }

private:
    QList<QProcess *> m_processes;
};

// A failed QVERIFY here records the failure and returns from this helper only, so the calling test
// carries on after it.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(content);
}

} // namespace

class tst_DatabaseBackup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void embeddedWhileTwoProcessesWrite();
    void throughTheServerWhileTwoProcessesWrite();
    void failedBackupKeepsThePreviousOne();
    void restoreNeverReplacesADatabase();
    void secretsStayOffTheCommandLine();

private:
    // Backs up while the writers run, restores, and checks the copy: every
    // pair whole, every other table as in the source. Then, the writers
    // done, a second backup must restore to exactly the source.
    void backUpWhileWriting(const DatabaseTarget &source, const QString &backupDir, const DatabaseTarget &restored,
                            const DatabaseTarget &restoredAgain);
};

void tst_DatabaseBackup::initTestCase()
{
    TestDatabase::prepareEnvironment();
}

void tst_DatabaseBackup::backUpWhileWriting(const DatabaseTarget &source, const QString &backupDir,
                                            const DatabaseTarget &restored, const DatabaseTarget &restoredAgain)
{
    Connection c(QStringLiteral("origem"), source);
    c.open();
    // Table counts taken before any writer starts; they are the baseline for the tables the
    // writers leave alone.
    const QList<DatabaseCensus::Table> before = DatabaseCensus(c).count();

    Writers writers(source, 600);
    // The backup starts once the writers are under way.
    QTRY_VERIFY_WITH_TIMEOUT(pairs(c).logs > 0, 60000);
    DatabaseBackup gbak;
    const QString file = QDir(backupDir).filePath(QStringLiteral("qxdados.fbk"));
    QStringList log;
    // Every gbak output line is collected so that a failure message shows it after the error.
    const DatabaseBackup::Result backup = gbak.backup(source, file, [&log](const QString &line) { log << line; });
    QVERIFY2(backup.ok, qPrintable(backup.error + u'\n' + log.join(u'\n')));
    QString error;
    // The writers are waited on only after the backup, so they keep writing while it runs.
    QVERIFY2(writers.finish(&error), qPrintable(error));

    const DatabaseBackup::Result restore = gbak.restore(file, restored, {});
    QVERIFY2(restore.ok, qPrintable(restore.error));
    Connection copy(QStringLiteral("copia"), restored);
    copy.open();
    const Pairs copied = pairs(copy);
    QCOMPARE(copied.logs, copied.patients); // a snapshot: no half-written pair
    // A snapshot taken mid-run may hold any number of pairs up to both writers' full 1200.
    QVERIFY(copied.logs <= 1200);
    QCOMPARE(restore.schemaVersion, SchemaScripts::mainDatabase().latestVersion());
    // Tables the writers do not touch are as they were.
    const QList<DatabaseCensus::Table> copiedTables = DatabaseCensus(copy).count();
    // Tables are compared by position, so both censuses must list them in the same order. CLIENTES
    // and LOG_SISTEMA are skipped because the writers grow them.
    QCOMPARE(copiedTables.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        const QString &name = before.at(i).name;
        if (name != u"CLIENTES" && name != u"LOG_SISTEMA")
            QCOMPARE(copiedTables.at(i), before.at(i));
    }
    copy.close();

    // Quiet now: a new backup restores to exactly the source's rows.
    QVERIFY(gbak.backup(source, file, {}).ok);
    const DatabaseBackup::Result again = gbak.restore(file, restoredAgain, {});
    QVERIFY2(again.ok, qPrintable(again.error));
    Connection last(QStringLiteral("copia-final"), restoredAgain);
    last.open();
    // With the writers done, every table, the pairs included, must match the source count for
    // count.
    QCOMPARE(DatabaseCensus(last).count(), DatabaseCensus(c).count());
    // All 1200 pairs, that is 600 from each of the two writers.
    QCOMPARE(pairs(last).logs, 1200);
}

void tst_DatabaseBackup::embeddedWhileTwoProcessesWrite()
{
    TestDatabase db;
    // The fixture's own connection is closed; backUpWhileWriting opens its own under another name.
    db.connection().close();
    QTemporaryDir dir;
    // Both restore targets are new files in the temporary folder, given by path only.
    DatabaseTarget restored;
    restored.path = dir.filePath(QStringLiteral("restaurado.fdb"));
    DatabaseTarget again;
    again.path = dir.filePath(QStringLiteral("restaurado-2.fdb"));
    backUpWhileWriting(db.mainTarget(), dir.path(), restored, again);
}

void tst_DatabaseBackup::throughTheServerWhileTwoProcessesWrite()
{
    FirebirdTestServer server;
    // When no server starts, the test is skipped with the server's own reason.
    if (!server.start())
        QSKIP(qPrintable(server.whyNot()));
    const DatabaseTarget source = server.target(QStringLiteral("principal.fdb"));
    try {
        // The server database is created from the main schema and given the test admin. Any
        // database failure here ends the test with the error's message and detail.
        DatabaseCreator::create(source, SchemaScripts::mainDatabase());
        Connection c(QStringLiteral("servidor-preparo"), source);
        c.open();
        UserDirectory(c).createUser(TestDatabase::AdminName, TestDatabase::AdminPassword, true);
    } catch (const DatabaseError &error) {
        QFAIL(qPrintable(error.message() + u'\n' + error.detail()));
    }
    // The backup file is written by gbak on this machine, the restored
    // databases by the server in its own folder.
    QTemporaryDir dir;
    backUpWhileWriting(source, dir.path(), server.target(QStringLiteral("restaurado.fdb")),
                       server.target(QStringLiteral("restaurado-2.fdb")));
}

void tst_DatabaseBackup::failedBackupKeepsThePreviousOne()
{
    TestDatabase db;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("qxdados.fbk"));
    // A previous backup with known content, compared byte for byte after the failed run.
    writeFile(file, "backup de ontem");
    DatabaseTarget missing;
    missing.path = dir.filePath(QStringLiteral("nao-existe.fdb"));
    QStringList log;
    // BackupJob runs as the test admin, whose code is looked up by name.
    BackupJob job(db.connection(), UserDirectory(db.connection()).find(TestDatabase::AdminName).code);
    // The source file does not exist, so the backup fails. The log must lack Concluido, carry
    // NaoConcluido and end on a line naming the error code.
    QVERIFY(!job.backup(missing, file, [&log](const QString &line) { log << line; }));
    QVERIFY(!log.contains(BackupJob::Concluido));
    QVERIFY(log.contains(BackupJob::NaoConcluido));
    QVERIFY2(log.last().contains(u"código de erro"), qPrintable(log.last()));
    QFile kept(file);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("backup de ontem"));
    // Only the old file is left: the failed run leaves no partial or extra file next to it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("qxdados.fbk")});

    // And a run that works replaces it, saying so last.
    log.clear();
    QVERIFY(job.backup(db.mainTarget(), file, [&log](const QString &line) { log << line; }));
    QCOMPARE(log.last(), BackupJob::Concluido);
    // A real backup of the fixture is well over 1000 bytes, unlike the 15-byte old file it
    // replaces.
    QVERIFY(QFileInfo(file).size() > 1000);
    // The first seven log lines echo the run's settings; for an embedded file the server reads
    // local and the database line carries its path.
    const QStringList header = log.mid(0, 7);
    QCOMPARE(header,
             QStringList({QStringLiteral("  Ignorar checksum: 0"), QStringLiteral("  Ignorar transações em limbo: -1"),
                          QStringLiteral("  Coletar lixo: -1"), QStringLiteral("  Formato transportável: -1"),
                          QStringLiteral("  Modo detalhado: -1"), QStringLiteral("  Nome do servidor: local"),
                          QStringLiteral("  Base de dados: ") + db.mainTarget().path}));
}

void tst_DatabaseBackup::restoreNeverReplacesADatabase()
{
    TestDatabase db;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("qxdados.fbk"));
    DatabaseBackup gbak;
    QVERIFY(gbak.backup(db.mainTarget(), file, {}).ok);
    // Restoring over the live database is refused before gbak runs.
    const qint64 size = QFileInfo(db.mainTarget().path).size();
    const DatabaseBackup::Result over = gbak.restore(file, db.mainTarget(), {});
    QVERIFY(!over.ok);
    QVERIFY(over.error.contains(u"Já existe"));
    QCOMPARE(QFileInfo(db.mainTarget().path).size(), size);
    // The live database still answers queries after the refusal.
    QVERIFY(db.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIO")).toInt() > 0);
    // A backup file that is not one is told, and leaves no database behind.
    const QString junk = dir.filePath(QStringLiteral("lixo.fbk"));
    writeFile(junk, "isto não é um backup");
    DatabaseTarget target;
    target.path = dir.filePath(QStringLiteral("novo.fdb"));
    // Restoring bytes that are not a backup fails with a non-empty message.
    const DatabaseBackup::Result bad = gbak.restore(junk, target, {});
    QVERIFY(!bad.ok);
    QVERIFY(!bad.error.isEmpty());
}

void tst_DatabaseBackup::secretsStayOffTheCommandLine()
{
    // A remote target with a port and a password, the case where a secret could leak into the
    // argument list.
    DatabaseTarget server = DatabaseTarget::parse(QStringLiteral("10.0.0.5/3050:/srv/corvalis.fdb"));
    server.password = QStringLiteral("segredo");
    const QStringList backup = DatabaseBackup::backupArguments(server, QStringLiteral("/b/q.fbk"), {});
    const QStringList restore = DatabaseBackup::restoreArguments(QStringLiteral("/b/q.fbk"), server);
    // Both argument lists are checked: the password appears neither as a value nor through a
    // -password switch.
    for (const QStringList &args : {backup, restore}) {
        QVERIFY(!args.join(u' ').contains(u"segredo"));
        QVERIFY(!args.contains(QStringLiteral("-password")));
        QVERIFY(!args.contains(QStringLiteral("-ignore"))); // checksum errors are not hidden
    }
    QVERIFY(!backup.contains(QStringLiteral("-garbage_collect"))); // "Recolher lixo" is shown checked
    // The -limbo switch is passed, matching the -1 the log header shows for limbo transactions.
    QVERIFY(backup.contains(QStringLiteral("-limbo")));
    // The list ends with the database as written and then the backup file, the order gbak takes
    // for a backup.
    QCOMPARE(backup.mid(backup.size() - 2),
             QStringList({QStringLiteral("10.0.0.5/3050:/srv/corvalis.fdb"), QStringLiteral("/b/q.fbk")}));
    // The secret travels in the environment instead; with no user on the target, ISC_USER is
    // SYSDBA.
    const QProcessEnvironment env = DatabaseBackup::environmentFor(server);
    QCOMPARE(env.value(QStringLiteral("ISC_PASSWORD")), QStringLiteral("segredo"));
    QCOMPARE(env.value(QStringLiteral("ISC_USER")), QStringLiteral("SYSDBA"));
}

CORVALIS_TEST_GUILESS_MAIN(tst_DatabaseBackup)
#include "tst_DatabaseBackup.moc"
