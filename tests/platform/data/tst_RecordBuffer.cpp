/*
 * Exercises RecordBuffer against a fresh TestSession database in each test. A test builds a buffer
 * over SETORES with sectorBuffer and opens it with key values. It then moves the buffer through
 * append, edit or remove and posts. Finally it checks SETORES and LOG_SISTEMA directly through the
 * session's connection. Together the tests pin down that inserts draw their key from the generator
 * and edits write only the columns touched. They also check that text is bound rather than
 * spliced, that a failed post or a throwing after-write hook leaves no row and no log entry, and
 * that reads leave no transaction open.
 */
#include "TestMain.h"
#include "TestSession.h"

#include "data/RecordBuffer.h"
#include "db/DatabaseError.h"
#include "services/BaseServices.h"
#include "services/Session.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Counts the transactions the monitoring tables show for this test's own attachment; comparing the
// count before and after reading reveals any transaction a read left open.
const QString OpenTransactions
    = QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");

// A buffer over one sector, as a screen would open it.
RecordBuffer sectorBuffer(TestSession &s)
{
    // The select takes one parameter, the sector code, and the tests open it with -1 to get an
    // empty buffer before appending; SETORES is the table written back and CODIGO its key column.
    RecordBuffer buffer(s.connection(),
                        QStringLiteral("SELECT CODIGO, SETOR, INTERNAMENTO, FL_ATIVO, CD_LOG "
                                       "FROM SETORES WHERE CODIGO = ?"),
                        QStringLiteral("SETORES"), {QStringLiteral("CODIGO")});
    // New rows take CODIGO from GEN_SETORES_ID, so appendDrawsTheKeyAndLogsTheWrite can predict
    // the key as the generator's current value plus one.
    buffer.setKeyGenerator(QStringLiteral("GEN_SETORES_ID"));
    // With a log attached, each write adds a LOG_SISTEMA entry whose id the buffer reports through
    // lastLogId and which the row also stores in CD_LOG.
    buffer.setLog(&s.services().log);
    return buffer;
}

} // namespace

// One slot per behaviour; each builds its own TestSession, so no test reads rows another test
// wrote.
class tst_RecordBuffer : public QObject
{
    Q_OBJECT
private slots:
    void appendDrawsTheKeyAndLogsTheWrite();
    void editWritesOnlyWhatChanged();
    void textIsBoundIntact_data();
    void textIsBoundIntact();
    void aFailedWriteLeavesNothing();
    void removeIsLoggedAndKeepsTheOthers();
    void readingKeepsNoTransactionOpen();
    void afterWriteRunsInTheSameTransaction();
};

void tst_RecordBuffer::appendDrawsTheKeyAndLogsTheWrite()
{
    TestSession s;
    RecordBuffer buffer = sectorBuffer(s);
    // The default is applied on append, which is why FL_ATIVO already reads 'T' before any
    // setValue.
    buffer.setDefaults({{QStringLiteral("FL_ATIVO"), QStringLiteral("T")}});
    buffer.open({-1});
    QVERIFY(buffer.isEmpty());
    QCOMPARE(buffer.columns().join(u','), QStringLiteral("CODIGO,SETOR,INTERNAMENTO,FL_ATIVO,CD_LOG"));
    buffer.append();
    QCOMPARE(buffer.state(), RecordBuffer::State::Insert);
    QCOMPARE(buffer.value(QStringLiteral("FL_ATIVO")).toString(), QStringLiteral("T"));
    buffer.setValue(QStringLiteral("SETOR"), QStringLiteral("Posto 3"));
    // GEN_ID with an increment of 0 reads the generator without advancing it, so if it stands at
    // 41 the post is expected to give CODIGO 42.
    const int before = s.count(QStringLiteral("SELECT GEN_ID(GEN_SETORES_ID, 0) FROM RDB$DATABASE"));
    buffer.post();

    const int code = buffer.value(QStringLiteral("CODIGO")).toInt();
    QCOMPARE(code, before + 1); // the generator, never the column's highest value
    QCOMPARE(buffer.state(), RecordBuffer::State::Browse);
    // A positive id shows the post wrote a log entry; the row's CD_LOG and the entry's user and
    // description are then checked against it.
    QVERIFY(buffer.lastLogId() > 0);
    const RowSet row = s.connection().select(
        QStringLiteral("SELECT SETOR, INTERNAMENTO, CD_LOG FROM SETORES WHERE CODIGO = ?"), {code});
    QCOMPARE(row.value(0, 0).toString(), QStringLiteral("Posto 3"));
    QCOMPARE(row.value(0, 1).toString(), QStringLiteral("T")); // the column's default
    QCOMPARE(row.value(0, 2).toInt(), buffer.lastLogId());
    const RowSet log = s.connection().select(
        QStringLiteral("SELECT CD_USUARIO, DESCRICAO FROM LOG_SISTEMA WHERE CD_LOG = ?"), {buffer.lastLogId()});
    QCOMPARE(log.value(0, 0).toInt(), s.session().GetUserConnected());
    QCOMPARE(log.value(0, 1).toString(), QStringLiteral("Inclusão em SETORES (CODIGO=%1)").arg(code));
}

void tst_RecordBuffer::editWritesOnlyWhatChanged()
{
    TestSession s;
    const int code = s.fixtures().sector(QStringLiteral("UTI"));
    RecordBuffer buffer = sectorBuffer(s);
    buffer.open({code});
    buffer.edit();
    buffer.setValue(QStringLiteral("FL_ATIVO"), QStringLiteral("F"));
    // Someone else renames the sector meanwhile: an update of one column keeps it.
    s.connection().execute(QStringLiteral("UPDATE SETORES SET SETOR = 'UTI Adulto' WHERE CODIGO = ?"), {code});
    // isModified compares with the values read at open, so SETOR is not modified here even though
    // its stored value has since changed on the database.
    QVERIFY(buffer.isModified());
    QVERIFY(buffer.isModified(QStringLiteral("FL_ATIVO")));
    QVERIFY(!buffer.isModified(QStringLiteral("SETOR")));
    // The post must update FL_ATIVO alone; writing every column would overwrite the concurrent
    // rename with the old name, and the check below would fail.
    buffer.post();
    const RowSet row
        = s.connection().select(QStringLiteral("SELECT SETOR, FL_ATIVO, CD_LOG FROM SETORES WHERE CODIGO = ?"), {code});
    QCOMPARE(row.value(0, 0).toString(), QStringLiteral("UTI Adulto"));
    QCOMPARE(row.value(0, 1).toString(), QStringLiteral("F"));
    QCOMPARE(row.value(0, 2).toInt(), buffer.lastLogId());

    // Nothing changed: nothing written, no log entry.
    const int logs = s.count(QStringLiteral("SELECT COUNT(*) FROM LOG_SISTEMA"));
    // Setting FL_ATIVO to the value it already holds counts as no change, so this post writes
    // nothing and adds no LOG_SISTEMA row.
    buffer.edit();
    buffer.setValue(QStringLiteral("FL_ATIVO"), QStringLiteral("F"));
    buffer.post();
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM LOG_SISTEMA")), logs);
}

// Each row is text that would break or alter a statement if it were spliced into SQL: apostrophes,
// non-ASCII letters and a statement fragment.
void tst_RecordBuffer::textIsBoundIntact_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("apostrophes") << QStringLiteral("Sala D'Ávila - Sant'Anna");
    QTest::newRow("accents") << QStringLiteral("Pediatria — Criança & Adolescência (ÇÃÕÜ)");
    QTest::newRow("statement-like") << QStringLiteral("x'); DELETE FROM SETORES; --");
}

void tst_RecordBuffer::textIsBoundIntact()
{
    QFETCH(QString, name);
    TestSession s;
    RecordBuffer buffer = sectorBuffer(s);
    buffer.open({-1});
    buffer.append();
    buffer.setValue(QStringLiteral("SETOR"), name);
    buffer.post();
    const int code = buffer.value(QStringLiteral("CODIGO")).toInt();
    // Reopening reads the row back from the database, so the comparison covers the round trip and
    // not just the buffer's own copy.
    buffer.open({code});
    QCOMPARE(buffer.value(QStringLiteral("SETOR")).toString(), name);
}

void tst_RecordBuffer::aFailedWriteLeavesNothing()
{
    TestSession s;
    const int logs = s.count(QStringLiteral("SELECT COUNT(*) FROM LOG_SISTEMA"));
    RecordBuffer buffer = sectorBuffer(s);
    buffer.open({-1});
    buffer.append();
    buffer.setValue(QStringLiteral("SETOR"), QString(61, u'x')); // longer than the column
    QVERIFY_THROWS_EXCEPTION(DatabaseError, buffer.post());
    QCOMPARE(buffer.state(), RecordBuffer::State::Insert); // still there to be corrected
    // No sectors and an unchanged log count show that the insert and its log entry were undone
    // together.
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM SETORES")), 0);
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM LOG_SISTEMA")), logs);
}

void tst_RecordBuffer::removeIsLoggedAndKeepsTheOthers()
{
    TestSession s;
    Fixtures f = s.fixtures();
    const int kept = f.sector(QStringLiteral("A"));
    const int gone = f.sector(QStringLiteral("B"));
    // A buffer over all sectors with no key generator, since this test only deletes.
    RecordBuffer buffer(s.connection(), QStringLiteral("SELECT CODIGO, SETOR FROM SETORES ORDER BY CODIGO"),
                        QStringLiteral("SETORES"), {QStringLiteral("CODIGO")});
    buffer.setLog(&s.services().log);
    buffer.open();
    QCOMPARE(buffer.recordCount(), 2);
    // locate positions the buffer on the row whose CODIGO is gone; remove then deletes that row
    // only.
    QVERIFY(buffer.locate({gone}));
    buffer.remove();
    // The removed row also leaves the buffer's own row list, not only the table.
    QCOMPARE(buffer.recordCount(), 1);
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM SETORES WHERE CODIGO = ?"), {gone}), 0);
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM SETORES WHERE CODIGO = ?"), {kept}), 1);
    QCOMPARE(s.connection()
                 .scalar(QStringLiteral("SELECT DESCRICAO FROM LOG_SISTEMA WHERE CD_LOG = ?"), {buffer.lastLogId()})
                 .toString(),
             QStringLiteral("Exclusão em SETORES (CODIGO=%1)").arg(gone));
}

void tst_RecordBuffer::readingKeepsNoTransactionOpen()
{
    TestSession s;
    // Seeds one sector so that SETORES is not empty while the buffer reads.
    s.fixtures().sector();
    const int before = s.count(OpenTransactions);
    RecordBuffer buffer = sectorBuffer(s);
    // Three rounds of open and refresh; a transaction left open by any read would push the count
    // above before.
    for (int i = 0; i < 3; ++i) {
        buffer.open({1});
        buffer.refresh();
    }
    QCOMPARE(s.count(OpenTransactions), before);
}

void tst_RecordBuffer::afterWriteRunsInTheSameTransaction()
{
    TestSession s;
    RecordBuffer buffer = sectorBuffer(s);
    // The hook throws after the row is written; because the table stays empty, the write and the
    // hook must share one transaction that the failure rolls back.
    buffer.setAfterWrite([](RecordBuffer &) { throw DatabaseError(QStringLiteral("falha depois da gravação")); });
    buffer.open({-1});
    buffer.append();
    buffer.setValue(QStringLiteral("SETOR"), QStringLiteral("Posto"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, buffer.post());
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM SETORES")), 0);
}

CORVALIS_TEST_GUILESS_MAIN(tst_RecordBuffer)
#include "tst_RecordBuffer.moc"
