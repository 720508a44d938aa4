// Write transactions: the values they read are the values Qt's driver reads
// outside them, and a row another workstation holds makes them wait a
// limited time and then fail, having written nothing.

#include "TestDatabase.h"
#include "TestMain.h"

#include "db/DatabaseError.h"

#include <QTest>

#include <optional>

using namespace corvalis;
using corvalis::test::TestDatabase;

class tst_Transactions : public QObject
{
    Q_OBJECT
private slots:
    void valuesReadInsideAreThoseReadOutside_data();
    void valuesReadInsideAreThoseReadOutside();
    void writtenValuesComeBackAsWritten();
    void aStatementRunAgainTakesItsNewValues();
    void aHeldRowEndsInTheLockTimeout();
    void rowsAffectedAndReturning();
    void namedPlaceholdersInside_data();
    void namedPlaceholdersInside();
    void aRowTheEngineFailsToGiveIsAnError_data();
    void aRowTheEngineFailsToGiveIsAnError();
};

// Each row is one expression of one SQL type, including nulls of three types, read as a
// single-column row.
void tst_Transactions::valuesReadInsideAreThoseReadOutside_data()
{
    QTest::addColumn<QString>("expression");
    QTest::newRow("integer") << "CAST(42 AS INTEGER)";
    QTest::newRow("smallint") << "CAST(-7 AS SMALLINT)";
    QTest::newRow("bigint") << "CAST(9000000000 AS BIGINT)";
    QTest::newRow("count") << "(SELECT COUNT(*) FROM RDB$DATABASE)";
    QTest::newRow("numeric") << "CAST(1234.56 AS NUMERIC(15,2))";
    QTest::newRow("double") << "CAST(0.125 AS DOUBLE PRECISION)";
    QTest::newRow("varchar") << "CAST('Conceição D''Ávila' AS VARCHAR(40))";
    // CHAR(5) holds 'ab' with padding; only agreement between the two paths is required, whatever
    // that padding looks like.
    QTest::newRow("char padded") << "CAST('ab' AS CHAR(5))";
    QTest::newRow("timestamp") << "CAST('2026-03-05 14:07:09' AS TIMESTAMP)";
    QTest::newRow("date") << "CAST('2026-03-05' AS DATE)";
    QTest::newRow("time") << "CAST('14:07:09' AS TIME)";
    QTest::newRow("boolean") << "TRUE";
    QTest::newRow("text blob") << "CAST('texto longo ç' AS BLOB SUB_TYPE TEXT)";
    QTest::newRow("null integer") << "CAST(NULL AS INTEGER)";
    QTest::newRow("null timestamp") << "CAST(NULL AS TIMESTAMP)";
    QTest::newRow("null varchar") << "CAST(NULL AS VARCHAR(10))";
}

// The same SELECT runs outside any transaction, then inside one. Column names, QVariant meta type,
// nullness and value must all match, so a null must carry the same type on both paths.
void tst_Transactions::valuesReadInsideAreThoseReadOutside()
{
    QFETCH(QString, expression);
    TestDatabase db;
    Connection &c = db.connection();
    const QString sql = QStringLiteral("SELECT %1 AS VALOR FROM RDB$DATABASE").arg(expression);
    const RowSet outside = c.select(sql);
    Transaction t(c);
    const RowSet inside = c.select(sql);
    QCOMPARE(inside.columns(), outside.columns());
    const QVariant a = inside.value(0, 0);
    const QVariant b = outside.value(0, 0);
    QCOMPARE(a.metaType(), b.metaType());
    QCOMPARE(a.isNull(), b.isNull());
    QCOMPARE(a, b);
    // scalar() is called while t is still open and must give the same value as the outside read.
    QCOMPARE(c.scalar(sql), b);
}

void tst_Transactions::writtenValuesComeBackAsWritten()
{
    TestDatabase db;
    Connection &c = db.connection();
    c.executeDefinition(QStringLiteral("CREATE TABLE T_VALORES (I INTEGER, B BIGINT, N NUMERIC(15,2), V VARCHAR(20), "
                                       "C CHAR(4), TS TIMESTAMP, D DATE, H TIME, L BOOLEAN, X BLOB SUB_TYPE TEXT)"));
    // Values are listed in column order I, B, N, V, C, TS, D, H, L, X; 9000000001 exceeds the
    // 32-bit range, so it is passed as a qlonglong.
    const QVariantList values = {7,
                                 qlonglong(9000000001),
                                 12.5,
                                 QStringLiteral("São José"),
                                 QStringLiteral("ab"),
                                 QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)),
                                 QDate(2026, 1, 2),
                                 QTime(3, 4, 5),
                                 true,
                                 QStringLiteral("um texto")};
    Transaction t(c);
    c.execute(QStringLiteral("INSERT INTO T_VALORES VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), values);
    // The single QVariant() binds a null to I, the only column named; the count at the end checks
    // it arrived as exactly one row with null I.
    c.execute(QStringLiteral("INSERT INTO T_VALORES (I) VALUES (?)"), {QVariant()});
    t.commit();
    const RowSet rows = c.select(QStringLiteral("SELECT * FROM T_VALORES WHERE I IS NOT NULL"));
    QCOMPARE(rows.value(0, 0).toInt(), 7);
    QCOMPARE(rows.value(0, 1).toLongLong(), qlonglong(9000000001));
    QCOMPARE(rows.value(0, 2).toDouble(), 12.5);
    QCOMPARE(rows.value(0, 3).toString(), QStringLiteral("São José"));
    // C is CHAR(4) but the value is expected back as "ab" with no trailing blanks.
    QCOMPARE(rows.value(0, 4).toString(), QStringLiteral("ab"));
    QCOMPARE(rows.value(0, 5).toDateTime(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    QCOMPARE(rows.value(0, 6).toDate(), QDate(2026, 1, 2));
    QCOMPARE(rows.value(0, 7).toTime(), QTime(3, 4, 5));
    QCOMPARE(rows.value(0, 8).toBool(), true);
    // The text blob comes back as bytes, so it is decoded as UTF-8 before comparing.
    QCOMPARE(QString::fromUtf8(rows.value(0, 9).toByteArray()), QStringLiteral("um texto"));
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM T_VALORES WHERE I IS NULL")).toInt(), 1);
}

void tst_Transactions::aStatementRunAgainTakesItsNewValues()
{
    // A write prepared once in a transaction and run for many rows: every run
    // binds its own values and nulls, goes on after a refused row, and counts
    // only its own rows.
    TestDatabase db;
    Connection &c = db.connection();
    c.executeDefinition(
        QStringLiteral("CREATE TABLE T_REPETIDO (I INTEGER NOT NULL PRIMARY KEY, V VARCHAR(10), D DATE)"));
    const QString insert = QStringLiteral("INSERT INTO T_REPETIDO VALUES (?, ?, ?)");
    const QString update = QStringLiteral("UPDATE T_REPETIDO SET V = ? WHERE I >= ?");
    Transaction t(c);
    c.execute(insert, {1, QStringLiteral("um"), QDate(2026, 1, 1)});
    c.execute(insert, {2, QVariant(), QVariant()});
    c.execute(insert, {3, QStringLiteral("três"), QDate(2026, 3, 3)});
    // A second key 1 breaks the primary key and throws DatabaseError. The transaction stays
    // usable: row 4 is inserted after it, and the commit keeps rows 1 to 4.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, c.execute(insert, {1, QStringLiteral("de novo"), QVariant()}));
    c.execute(insert, {4, QStringLiteral("quatro"), QDate(2026, 4, 4)});
    // I >= 3 matches rows 3 and 4, giving 2; I >= 9 matches none, giving 0.
    QCOMPARE(c.execute(update, {QStringLiteral("x"), 3}), 2);
    QCOMPARE(c.execute(update, {QStringLiteral("y"), 9}), 0);
    t.commit();
    const QList<QVariantList> expected = {{1, QStringLiteral("um"), QDate(2026, 1, 1)},
                                          {2, QVariant(), QVariant()},
                                          {3, QStringLiteral("x"), QDate(2026, 3, 3)},
                                          {4, QStringLiteral("x"), QDate(2026, 4, 4)}};
    const RowSet rows = c.select(QStringLiteral("SELECT I, V, D FROM T_REPETIDO ORDER BY I"));
    QCOMPARE(rows.size(), expected.size());
    for (qsizetype r = 0; r < expected.size(); ++r) {
        for (int k = 0; k < 3; ++k) {
            const QVariant &want = expected.at(r).at(k);
            const QVariant got = rows.value(int(r), k);
            // An expected null accepts any null, whatever its type; otherwise the values must be
            // equal.
            QVERIFY2(want.isNull() ? got.isNull() : got == want,
                     qPrintable(QStringLiteral("row %1 column %2: %3").arg(r).arg(k).arg(got.toString())));
        }
    }
}

// Row 1 exists before the test begins. A transaction on the first connection then updates it and
// stays open. The second connection, with a lock timeout of 1, inserts row 2 and updates row 1 in
// one transaction. That must fail as a lock timeout with the fixed user message, and leave neither
// change once the first connection commits.
void tst_Transactions::aHeldRowEndsInTheLockTimeout()
{
    TestDatabase db;
    Connection &hung = db.connection();
    hung.execute(QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME) VALUES (1, 'ANA')"));
    Connection other(QStringLiteral("outra-estacao"), db.mainTarget());
    other.open();
    // The timeout of 1 keeps each wait on the held row short.
    other.setLockTimeout(1);

    // A workstation that hangs inside its write keeps the row.
    Transaction held(hung);
    hung.execute(QStringLiteral("UPDATE CLIENTES SET NOME = 'ANA MARIA' WHERE REGISTRO = 1"));
    try {
        // When the update throws, t is destroyed without commit, so the insert of row 2 goes with
        // it.
        Transaction t(other);
        other.execute(QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME) VALUES (2, 'BEATRIZ')"));
        other.execute(QStringLiteral("UPDATE CLIENTES SET NOME = 'ANA PAULA' WHERE REGISTRO = 1"));
        t.commit();
        QFAIL("the held row did not stop the other workstation");
    } catch (const DatabaseError &error) {
        QVERIFY2(error.isLockTimeout(), qPrintable(error.detail()));
        QVERIFY(!error.isLockConflict()); // waiting again would only wait again
        QCOMPARE(error.message(),
                 QStringLiteral("O leito ou a internação está em uso em outra estação de trabalho. "
                                "Nada foi gravado; tente novamente em instantes."));
    }
    // A write of its own waits no longer either.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             other.execute(QStringLiteral("UPDATE CLIENTES SET NOME = 'X' WHERE REGISTRO = 1")));
    // Committing held releases row 1, so the second connection's next update finds it free.
    held.commit();
    QCOMPARE(other.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 1); // nothing of it was written
    // With the lock gone, the same update now changes exactly one row.
    QCOMPARE(other.execute(QStringLiteral("UPDATE CLIENTES SET NOME = 'ANA PAULA' WHERE REGISTRO = 1")), 1);
}

// scalar() on an INSERT ... RETURNING gives the generated REGISTRO. The unfiltered update touches
// both rows (2), REGISTRO = -1 touches none (0), and the bound delete removes one (1). After the
// commit only BIA remains.
void tst_Transactions::rowsAffectedAndReturning()
{
    TestDatabase db;
    Connection &c = db.connection();
    Transaction t(c);
    const int registro
        = c.scalar(QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME) VALUES (NEXT VALUE FOR GEN_CLIENTES_ID, "
                                  "'ANA') RETURNING REGISTRO"))
              .toInt();
    QVERIFY(registro > 0);
    c.execute(QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME) VALUES (NEXT VALUE FOR GEN_CLIENTES_ID, 'BIA')"));
    QCOMPARE(c.execute(QStringLiteral("UPDATE CLIENTES SET FL_ATIVO = 'T'")), 2);
    QCOMPARE(c.execute(QStringLiteral("UPDATE CLIENTES SET FL_ATIVO = 'T' WHERE REGISTRO = -1")), 0);
    QCOMPARE(c.execute(QStringLiteral("DELETE FROM CLIENTES WHERE REGISTRO = ?"), {registro}), 1);
    t.commit();
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 1);
}

void tst_Transactions::namedPlaceholdersInside_data()
{
    // Lookups and registers name their placeholders, as Qt's driver allows;
    // inside a write they must read the same.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one name") << "SELECT CAST(:CODIGO AS INTEGER) * 2 FROM RDB$DATABASE" << QVariantList {21} << "42";
    // A name used twice is bound once, and values follow the names' first appearance: A = 3, B =
    // 10, so 3 + 3 + 10 = 16.
    QTest::newRow("a name used twice takes one value")
        << "SELECT CAST(:A AS INTEGER) + CAST(:A AS INTEGER) + CAST(:B AS INTEGER) FROM RDB$DATABASE"
        << QVariantList {3, 10} << "16";
    // Colons inside the literal and both comments are not placeholders; only :N binds, giving
    // '10:30 :X' || '7'.
    QTest::newRow("colons in texts and comments stay")
        << "SELECT '10:30 :X' || CAST(:N AS VARCHAR(5)) /* :Y */ FROM RDB$DATABASE -- :Z\n"
        << QVariantList {7} << "10:30 :X7";
    QTest::newRow("question marks as they are")
        << "SELECT CAST(? AS INTEGER) - 1 FROM RDB$DATABASE" << QVariantList {8} << "7";
}

void tst_Transactions::namedPlaceholdersInside()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(QString, expected);
    TestDatabase db;
    Connection &c = db.connection();
    Transaction t(c);
    // The result is trimmed so that any padding in its string form does not affect the comparison.
    QCOMPARE(c.select(sql, values).value(0, 0).toString().trimmed(), expected);
}

// Every combination of outside or inside a transaction with select() or scalar().
void tst_Transactions::aRowTheEngineFailsToGiveIsAnError_data()
{
    QTest::addColumn<bool>("inside");
    QTest::addColumn<bool>("scalar");
    QTest::newRow("outside, rows") << false << false;
    QTest::newRow("outside, one value") << false << true;
    QTest::newRow("inside, rows") << true << false;
    QTest::newRow("inside, one value") << true << true;
}

void tst_Transactions::aRowTheEngineFailsToGiveIsAnError()
{
    // A selectable procedure that fails after (or before) its first rows:
    // the rows before the failure are never taken for all of them.
    QFETCH(bool, inside);
    QFETCH(bool, scalar);
    TestDatabase db;
    Connection &c = db.connection();
    // In the scalar form, 1 / 0 fails before the first SUSPEND. In the rows form, I = 3, 2, 1 give
    // N = 2, 3, 6, then I = 0 divides by zero after three rows have been sent.
    const QString sql = scalar ? QStringLiteral("EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN N = 1 / 0; SUSPEND; END")
                               : QStringLiteral("EXECUTE BLOCK RETURNS (N INTEGER) AS DECLARE I INTEGER = 3; BEGIN "
                                                "WHILE (I >= 0) DO BEGIN N = 6 / I; SUSPEND; I = I - 1; END END");
    // The transaction exists only in the inside rows and is dropped at the end without commit.
    std::optional<Transaction> t;
    if (inside)
        t.emplace(c);
    bool failed = false;
    try {
        if (scalar)
            c.scalar(sql);
        else
            c.select(sql);
    } catch (const DatabaseError &) {
        failed = true;
    }
    // Either call must throw; returning the rows sent before the failure fails the test.
    QVERIFY(failed);
}

CORVALIS_TEST_GUILESS_MAIN(tst_Transactions)
#include "tst_Transactions.moc"
