/*
 * Table-driven test of SqlScriptSplitter::split. Each data row gives a script and the exact list
 * of statements it must yield, and split() compares the whole list. In the rows, statements end at
 * a semicolon outside text and comments, and the semicolon and surrounding whitespace are dropped.
 * Comments before a statement stay attached to it. A routine body keeps its inner semicolons until
 * its closing END. A COMMIT statement is not returned, and empty or comment-only pieces yield
 * nothing.
 */
#include "TestMain.h"
#include "db/SqlScriptSplitter.h"

#include <QTest>

using corvalis::SqlScriptSplitter;

class tst_SqlScriptSplitter : public QObject
{
    Q_OBJECT
private slots:
    void split_data();
    void split();
};

void tst_SqlScriptSplitter::split_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("plain statements") << QStringLiteral("CREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1);\n")
                                      << QStringList {QStringLiteral("CREATE TABLE A (X INTEGER)"),
                                                      QStringLiteral("INSERT INTO A VALUES (1)")};
    // Semicolons inside the quoted text, the line comment and the block comment do not split; the
    // comments after the first statement become the start of the second.
    QTest::newRow("semicolon inside text and comments")
        << QStringLiteral("INSERT INTO A VALUES ('a;b'); -- c;d\n/* e;f */ SELECT 1 FROM RDB$DATABASE;")
        << QStringList {QStringLiteral("INSERT INTO A VALUES ('a;b')"),
                        QStringLiteral("-- c;d\n/* e;f */ SELECT 1 FROM RDB$DATABASE")};
    // The doubled quote stays inside the text, so the following semicolon is still quoted and the
    // whole script is one statement.
    QTest::newRow("doubled quote") << QStringLiteral("INSERT INTO A VALUES ('D''Ávila; s');")
                                   << QStringList {QStringLiteral("INSERT INTO A VALUES ('D''Ávila; s')")};
    // Semicolons after DECLARE, the assignment and SUSPEND do not end the procedure. CASE ... END
    // and the inner BEGIN ... END each close only their own level, so only the last END ends it.
    // The COMMIT in between yields no statement.
    QTest::newRow("procedure with nested blocks and CASE")
        << QStringLiteral("CREATE OR ALTER PROCEDURE P (A INTEGER) RETURNS (B INTEGER) AS\n"
                          "DECLARE VARIABLE X INTEGER;\nBEGIN\n  X = CASE WHEN A > 0 THEN 1 ELSE 0 END;\n"
                          "  IF (X = 1) THEN BEGIN B = 1; SUSPEND; END\nEND;\nCOMMIT;\nSELECT 1 FROM RDB$DATABASE;")
        << QStringList {QStringLiteral("CREATE OR ALTER PROCEDURE P (A INTEGER) RETURNS (B INTEGER) AS\n"
                                       "DECLARE VARIABLE X INTEGER;\nBEGIN\n  X = CASE WHEN A > 0 THEN 1 ELSE 0 END;\n"
                                       "  IF (X = 1) THEN BEGIN B = 1; SUSPEND; END\nEND"),
                        QStringLiteral("SELECT 1 FROM RDB$DATABASE")};
    // The leading comment runs past 200 characters. CREATE TRIGGER behind it must still be
    // recognised as a routine, so the semicolon after NEW.X = 1 does not split.
    QTest::newRow("routine after a long comment")
        << QStringLiteral("-- a comment long enough to hide the first words of the statement, "
                          "more than two hundred characters: lorem ipsum dolor sit amet, consectetur "
                          "adipiscing elit, sed do eiusmod tempor incididunt ut labore et dolore magna\n"
                          "CREATE TRIGGER T FOR A ACTIVE BEFORE INSERT AS\nBEGIN\n  NEW.X = 1;\nEND;")
        << QStringList {QStringLiteral("-- a comment long enough to hide the first words of the statement, "
                                       "more than two hundred characters: lorem ipsum dolor sit amet, consectetur "
                                       "adipiscing elit, sed do eiusmod tempor incididunt ut labore et dolore magna\n"
                                       "CREATE TRIGGER T FOR A ACTIVE BEFORE INSERT AS\nBEGIN\n  NEW.X = 1;\nEND")};
    // A view is split at its first semicolon like a plain statement, even though it contains CASE
    // ... END.
    QTest::newRow("view is not a routine")
        << QStringLiteral("CREATE VIEW V AS SELECT CASE WHEN 1 = 1 THEN 'x' END AS C FROM RDB$DATABASE;\nSELECT 2 FROM "
                          "RDB$DATABASE;")
        << QStringList {QStringLiteral("CREATE VIEW V AS SELECT CASE WHEN 1 = 1 THEN 'x' END AS C FROM RDB$DATABASE"),
                        QStringLiteral("SELECT 2 FROM RDB$DATABASE")};
    // Neither the identifier BEGIN_DATE nor the text 'END' counts as a block keyword. Only the
    // standalone BEGIN opens the body, and the final END closes it.
    QTest::newRow("BEGIN inside an identifier or text")
        << QStringLiteral("EXECUTE BLOCK AS DECLARE BEGIN_DATE DATE; BEGIN BEGIN_DATE = CURRENT_DATE; "
                          "IF ('END' = 'END') THEN BEGIN_DATE = NULL; END;")
        << QStringList {QStringLiteral("EXECUTE BLOCK AS DECLARE BEGIN_DATE DATE; BEGIN BEGIN_DATE = CURRENT_DATE; "
                                       "IF ('END' = 'END') THEN BEGIN_DATE = NULL; END")};
    // Whitespace-only and comment-only pieces between semicolons yield no statements, so the
    // expected list is empty.
    QTest::newRow("empty and comment-only") << QStringLiteral("  ;\n-- nothing\n;") << QStringList {};
}

void tst_SqlScriptSplitter::split()
{
    QFETCH(QString, script);
    QFETCH(QStringList, expected);
    // The whole lists are compared, so count, order and exact text of each statement all matter.
    QCOMPARE(SqlScriptSplitter::split(script), expected);
}

CORVALIS_TEST_APPLESS_MAIN(tst_SqlScriptSplitter)
#include "tst_SqlScriptSplitter.moc"
