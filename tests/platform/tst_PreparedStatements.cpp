// Statements prepared by one transaction run again in the next ones of the
// same connection without being prepared again, and still answer what the
// schema says now when another workstation changed a table or a procedure
// in between.

#include "TestDatabase.h"
#include "TestMain.h"

#include "db/DatabaseError.h"

#include <QTest>

using namespace corvalis;
using corvalis::test::TestDatabase;
using namespace Qt::StringLiterals;

namespace {

// Every insert uses this one text, so the prepared-statement counter shows whether it was prepared
// again.
const QString Insert = QStringLiteral("INSERT INTO T_CACHE (X, Z) VALUES (?, ?)");

void createTable(Connection &c)
{
    c.executeDefinition(QStringLiteral("CREATE TABLE T_CACHE (X INTEGER, Z VARCHAR(10))"));
}

// Runs the query in a transaction of its own and commits it before returning, so each read is a
// new transaction that starts after the other connection's change was committed.
RowSet selectInTransaction(Connection &c, const QString &sql)
{
    Transaction t(c);
    const RowSet rows = c.select(sql);
    t.commit();
    return rows;
}

} // namespace

class tst_PreparedStatements : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::prepareEnvironment(); }
    void theNextTransactionRunsThemUnprepared();
    void aQueryRunsAgainInTheSameAndTheNextTransaction();
    void aTableChangedByAnotherWorkstationAnswersItsNewColumns_data();
    void aTableChangedByAnotherWorkstationAnswersItsNewColumns();
    void aProcedureChangedByAnotherWorkstationRunsItsNewBody();
    void theOwnConnectionDropsATableItsStatementsNamed();
    void theLeastRecentlyUsedGoPastTheCapacity();
    void aConnectionClosedAndOpenedAgainPreparesAgain();
};

// The first transaction prepares the insert; the counter is read after it, and the three following
// transactions must leave it where it was.
void tst_PreparedStatements::theNextTransactionRunsThemUnprepared()
{
    TestDatabase db;
    Connection &c = db.connection();
    createTable(c);
    {
        Transaction t(c);
        c.execute(Insert, {1, QStringLiteral("um")});
        t.commit();
    }
    const int prepared = c.statementsPrepared();
    for (int i = 2; i <= 4; ++i) {
        Transaction t(c);
        QCOMPARE(c.execute(Insert, {i, QStringLiteral("n%1").arg(i)}), 1);
        t.commit();
    }
    QCOMPARE(c.statementsPrepared(), prepared);
    // A rolled-back transaction leaves the statement usable, and nothing written.
    {
        Transaction t(c);
        c.execute(Insert, {99, QStringLiteral("desfeito")});
    }
    QCOMPARE(c.statementsPrepared(), prepared);
    const RowSet rows = c.select(QStringLiteral("SELECT X, Z FROM T_CACHE ORDER BY X"));
    QCOMPARE(rows.size(), 4);
    // Rows run from 1 to 4, the last holding 4 and n4, so the 99 written in the uncommitted
    // transaction is gone.
    QCOMPARE(rows.value(3, 0).toInt(), 4);
    QCOMPARE(rows.value(3, 1).toString(), QStringLiteral("n4"));
}

void tst_PreparedStatements::aQueryRunsAgainInTheSameAndTheNextTransaction()
{
    TestDatabase db;
    Connection &c = db.connection();
    createTable(c);
    const QString query = QStringLiteral("SELECT X, Z FROM T_CACHE WHERE X >= ? ORDER BY X");
    // Round r inserts row r, so X >= 1 finds r rows while X >= r finds only the new one.
    for (int round = 1; round <= 3; ++round) {
        Transaction t(c);
        c.execute(Insert, {round, QStringLiteral("r%1").arg(round)});
        QCOMPARE(c.select(query, {1}).size(), round);
        // Again in the same transaction, its cursor closed by the first run.
        QCOMPARE(c.select(query, {round}).size(), 1);
        QCOMPARE(c.select(query, {round}).value(0, 1).toString(), QStringLiteral("r%1").arg(round));
        t.commit();
    }
}

// One row per schema change: the SQL the other connection runs, the column names SELECT * must
// then give, and the value of the last of them for the row that held 5 and cinco.
void tst_PreparedStatements::aTableChangedByAnotherWorkstationAnswersItsNewColumns_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QVariant>("last"); // the last column's value in the row
    QTest::newRow("column added") << QStringLiteral("ALTER TABLE T_CACHE ADD Y INTEGER DEFAULT 7 NOT NULL")
                                  << QStringList {u"X"_s, u"Z"_s, u"Y"_s} << QVariant(7);
    QTest::newRow("column dropped") << QStringLiteral("ALTER TABLE T_CACHE DROP Z") << QStringList {u"X"_s}
                                    << QVariant(5);
    // Z is dropped as well, so the widened X is the last column and must come back as a qlonglong.
    QTest::newRow("column widened to BIGINT") << QStringLiteral("ALTER TABLE T_CACHE ALTER X TYPE BIGINT, DROP Z")
                                              << QStringList {u"X"_s} << QVariant(qlonglong(5));
    QTest::newRow("column renamed") << QStringLiteral("ALTER TABLE T_CACHE ALTER Z TO W")
                                    << QStringList {u"X"_s, u"W"_s} << QVariant(QStringLiteral("cinco"));
}

void tst_PreparedStatements::aTableChangedByAnotherWorkstationAnswersItsNewColumns()
{
    QFETCH(QString, change);
    QFETCH(QStringList, columns);
    QFETCH(QVariant, last);
    TestDatabase db;
    Connection &c = db.connection();
    createTable(c);
    c.execute(Insert, {5, QStringLiteral("cinco")});
    const QString everything = QStringLiteral("SELECT * FROM T_CACHE");
    QCOMPARE(selectInTransaction(c, everything).columns(), (QStringList {u"X"_s, u"Z"_s}));

    // A second connection to the same database acts as another workstation; it is closed before
    // this connection reads again.
    Connection other(QStringLiteral("outra-estacao"), db.mainTarget());
    other.open();
    other.executeDefinition(change);
    other.close();

    // The same SELECT * text as before the change, run in a new transaction, must describe the new
    // columns.
    const RowSet rows = selectInTransaction(c, everything);
    QCOMPARE(rows.columns(), columns);
    QCOMPARE(rows.size(), 1);
    // The last column's index is one less than the count, e.g. 2 for X, Z, Y.
    const QVariant value = rows.value(0, int(columns.size()) - 1);
    // The type is compared on its own, so an int 5 cannot pass where the widened column must give
    // a qlonglong.
    QCOMPARE(value.metaType(), last.metaType());
    QCOMPARE(value, last);
}

void tst_PreparedStatements::aProcedureChangedByAnotherWorkstationRunsItsNewBody()
{
    TestDatabase db;
    Connection &c = db.connection();
    c.executeDefinition(QStringLiteral("CREATE PROCEDURE P_CACHE RETURNS (R INTEGER) AS BEGIN R = 1; SUSPEND; END"));
    const QString call = QStringLiteral("SELECT R FROM P_CACHE");
    // Run twice before the change, so the call has already been made in two transactions of this
    // connection.
    QCOMPARE(selectInTransaction(c, call).value(0, 0).toInt(), 1);
    QCOMPARE(selectInTransaction(c, call).value(0, 0).toInt(), 1);

    Connection other(QStringLiteral("outra-estacao"), db.mainTarget());
    other.open();
    other.executeDefinition(QStringLiteral("ALTER PROCEDURE P_CACHE RETURNS (R INTEGER) AS BEGIN R = 2; SUSPEND; END"));
    other.close();

    // After the other connection's ALTER, the next transaction must run the new body and return 2.
    QCOMPARE(selectInTransaction(c, call).value(0, 0).toInt(), 2);
}

void tst_PreparedStatements::theOwnConnectionDropsATableItsStatementsNamed()
{
    TestDatabase db;
    Connection &c = db.connection();
    c.setLockTimeout(2);
    createTable(c);
    {
        Transaction t(c);
        c.execute(Insert, {1, QStringLiteral("um")});
        c.select(QStringLiteral("SELECT COUNT(*) FROM T_CACHE"));
        t.commit();
    }
    // The table named by the insert and count statements of the earlier transaction is dropped and
    // made again by this same connection; both then work on the new table, which holds 1 row, not
    // 2.
    c.executeDefinition(QStringLiteral("DROP TABLE T_CACHE"));
    createTable(c);
    Transaction t(c);
    QCOMPARE(c.execute(Insert, {2, QStringLiteral("dois")}), 1);
    QCOMPARE(c.select(QStringLiteral("SELECT COUNT(*) FROM T_CACHE")).value(0, 0).toInt(), 1);
    t.commit();
}

// Each n gives a distinct text and so a distinct statement, answering n on the empty table; 201
// distinct texts pass through, and the counter shows which had to be prepared.
void tst_PreparedStatements::theLeastRecentlyUsedGoPastTheCapacity()
{
    TestDatabase db;
    Connection &c = db.connection();
    createTable(c);
    const auto query = [](int n) { return QStringLiteral("SELECT COUNT(*) + %1 FROM T_CACHE").arg(n); };
    const auto run = [&](int n) {
        Transaction t(c);
        const int answer = c.select(query(n)).value(0, 0).toInt();
        t.commit();
        return answer;
    };
    QCOMPARE(run(0), 0);
    const int afterFirst = c.statementsPrepared();
    // Far more distinct statements than any cache would keep.
    for (int n = 1; n <= 200; ++n)
        QCOMPARE(run(n), n);
    // Each of the 200 new texts was prepared once.
    QCOMPARE(c.statementsPrepared(), afterFirst + 200);
    // The most recent is kept; the first one was dropped and is prepared again.
    QCOMPARE(run(200), 200);
    QCOMPARE(c.statementsPrepared(), afterFirst + 200);
    QCOMPARE(run(0), 0);
    QCOMPARE(c.statementsPrepared(), afterFirst + 201);
}

// Every reopen is a new attachment, so each round's insert is prepared again; the three rounds
// leave 3 rows.
void tst_PreparedStatements::aConnectionClosedAndOpenedAgainPreparesAgain()
{
    TestDatabase db;
    Connection &c = db.connection();
    createTable(c);
    for (int round = 1; round <= 3; ++round) {
        const int before = c.statementsPrepared();
        {
            Transaction t(c);
            c.execute(Insert, {round, QStringLiteral("r%1").arg(round)});
            t.commit();
        }
        QVERIFY(c.statementsPrepared() > before); // a new attachment has none of the old ones
        c.close();
        c.open();
    }
    QCOMPARE(c.select(QStringLiteral("SELECT COUNT(*) FROM T_CACHE")).value(0, 0).toInt(), 3);
}

CORVALIS_TEST_MAIN(tst_PreparedStatements)
#include "tst_PreparedStatements.moc"
