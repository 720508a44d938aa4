// One embedded database used by several processes at once: the program,
// another workstation process and the backup tool.

#include "TestDatabase.h"
#include "TestMain.h"

#include <QDir>
#include <QProcess>
#include <QTest>

using namespace corvalis;
using corvalis::test::TestDatabase;

namespace {

// Path of the helper program each writer child process runs, resolved under the directory named by
// CORVALIS_BINARY_DIR.
QString writer()
{
    return QDir(qEnvironmentVariable("CORVALIS_BINARY_DIR"))
        .filePath(QStringLiteral("tests/platform/shared_database_writer"));
}

} // namespace

class tst_SharedDatabase : public QObject
{
    Q_OBJECT
private slots:
    void twoProcessesWriteAtOnce();
    void backupWhileTheProgramHasItOpen();
};

// Two child writers and this process insert into CLIENTES at the same time. The final row count
// and the count of distinct REGISTRO values must both be 2 * 150 + 50 = 350. A generator value
// handed out twice would lower only the distinct count.
void tst_SharedDatabase::twoProcessesWriteAtOnce()
{
    TestDatabase db;
    Connection &c = db.connection(); // this process holds the file open meanwhile
    const int perProcess = 150;
    QProcess first;
    QProcess second;
    // Both children start before the local loop so their inserts overlap it; each gets the
    // database path, its row count and its own label.
    first.start(writer(), {db.mainTarget().path, QString::number(perProcess), QStringLiteral("PRIMEIRO")});
    second.start(writer(), {db.mainTarget().path, QString::number(perProcess), QStringLiteral("SEGUNDO")});
    // Each of the 50 local rows goes in its own committed transaction.
    for (int i = 0; i < 50; ++i) {
        Transaction t(c);
        c.execute(QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME) VALUES (NEXT VALUE FOR GEN_CLIENTES_ID, ?)"),
                  {QStringLiteral("LOCAL %1").arg(i)});
        t.commit();
    }
    // The 120000 ms wait starts only after the local loop has finished.
    QVERIFY(first.waitForFinished(120000));
    QVERIFY(second.waitForFinished(120000));
    // When a child fails, its standard error becomes the test message.
    QVERIFY2(first.exitCode() == 0, first.readAllStandardError().constData());
    QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 2 * perProcess + 50);
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(DISTINCT REGISTRO) FROM CLIENTES")).toInt(), 2 * perProcess + 50);
}

void tst_SharedDatabase::backupWhileTheProgramHasItOpen()
{
    TestDatabase db;
    Connection &c = db.connection();
    c.execute(QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME) VALUES (1, 'CONCEIÇÃO D''ÁVILA')"));
    // Row 1 was inserted before this transaction opened, while row 2 stays uncommitted through
    // both gbak runs and is committed only after the restore has finished.
    Transaction open(c); // work in progress on the program's side
    c.execute(QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME) VALUES (2, 'NÃO CONFIRMADO')"));

    const QString backup = QDir(db.dir()).filePath(QStringLiteral("copia.fbk"));
    const QString restored = QDir(db.dir()).filePath(QStringLiteral("restaurado.fdb"));
    QProcess gbak;
    // gbak -b writes the backup file and gbak -c then builds a new database from it; the same
    // QProcess runs again only after the first run has ended.
    gbak.start(QStringLiteral("gbak"), {QStringLiteral("-b"), db.mainTarget().path, backup});
    QVERIFY(gbak.waitForFinished(120000));
    QVERIFY2(gbak.exitCode() == 0, gbak.readAllStandardError().constData());
    gbak.start(QStringLiteral("gbak"), {QStringLiteral("-c"), backup, restored});
    QVERIFY(gbak.waitForFinished(120000));
    QVERIFY2(gbak.exitCode() == 0, gbak.readAllStandardError().constData());
    open.commit();

    DatabaseTarget target;
    target.path = restored;
    // The restored file is opened through a separate Connection; the doubled quote in the inserted
    // literal must come back as one apostrophe.
    Connection copy(QStringLiteral("restaurado"), target);
    copy.open();
    QCOMPARE(copy.scalar(QStringLiteral("SELECT NOME FROM CLIENTES WHERE REGISTRO = 1")).toString(),
             QStringLiteral("CONCEIÇÃO D'ÁVILA"));
    // The backup is a snapshot: uncommitted work is not in it.
    QVERIFY(copy.scalar(QStringLiteral("SELECT NOME FROM CLIENTES WHERE REGISTRO = 2")).isNull());
}

CORVALIS_TEST_GUILESS_MAIN(tst_SharedDatabase)
#include "tst_SharedDatabase.moc"
