/*
 * Tests for TQXParamCheckBox, a check box tied to one configuration value addressed by table,
 * field and record code, read by Ler and written by Gravar. Each test gets a fresh TestSession and
 * binds the box either with the separate setters or with bindTo. They cover how stored text maps
 * to the ticked state, the T/F written, that a write joins the connection's open transaction, that
 * the address is exactly the bound code and not a per-user value, and that an unbound box throws
 * DatabaseError.
 */
#include "TestMain.h"
#include "TestSession.h"

#include "db/DatabaseError.h"
#include "services/BaseServices.h"
#include "services/ConfigStore.h"
#include "ui/controls/TQXParamCheckBox.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

class tst_TQXParamCheckBox : public QObject
{
    Q_OBJECT
private slots:
    void lerTicksAsTheReadersDo_data();
    void lerTicksAsTheReadersDo();
    void gravarStoresTOrF_data();
    void gravarStoresTOrF();
    void gravarJoinsTheScreensTransaction();
    void addressIsItsOwn();
    void unboundBoxIsRefused();
};

// "<unset>" is a sentinel meaning no row is stored. With ligadoSemValor false only "T" ticks the
// box. With it true everything but "F" ticks, including no row, an empty string and other text
// such as "S".
void tst_TQXParamCheckBox::lerTicksAsTheReadersDo_data()
{
    QTest::addColumn<QString>("stored"); // "<unset>" for no row
    QTest::addColumn<bool>("ligadoSemValor");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("T") << "T" << false << true;
    QTest::newRow("F") << "F" << false << false;
    QTest::newRow("unset") << "<unset>" << false << false;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("other text") << "S" << false << false;
    QTest::newRow("T, on unless F") << "T" << true << true;
    QTest::newRow("F, on unless F") << "F" << true << false;
    QTest::newRow("unset, on unless F") << "<unset>" << true << true;
    QTest::newRow("empty, on unless F") << "" << true << true;
    QTest::newRow("other text, on unless F") << "S" << true << true;
}

void tst_TQXParamCheckBox::lerTicksAsTheReadersDo()
{
    QFETCH(QString, stored);
    QFETCH(bool, ligadoSemValor);
    QFETCH(bool, ticked);
    TestSession s;
    // Removing the key first makes the "<unset>" rows start with no value, whatever the test
    // database already holds.
    s.connection().execute(QStringLiteral("DELETE FROM CONFIG_SISTEMA WHERE CAMPO = 'FL_ALTA_CID1'"));
    if (stored != u"<unset>")
        s.services().config.GloSetConfigSystemValue(QStringLiteral("EMPRESA"), QStringLiteral("FL_ALTA_CID1"),
                                                    QStringLiteral("1"), stored);
    TQXParamCheckBox box(QStringLiteral("Lançar CID principal na alta"));
    box.setSQLConnection(&s.connection());
    box.setTabela(QStringLiteral("EMPRESA"));
    box.setCampo(QStringLiteral("FL_ALTA_CID1"));
    box.setCodigo(QStringLiteral("1"));
    box.setOnWithoutValue(ligadoSemValor);
    // Starting from the opposite state means the comparison fails unless Ler actually sets the
    // box.
    box.setChecked(!ticked);
    box.Ler();
    QCOMPARE(box.isChecked(), ticked);
}

void tst_TQXParamCheckBox::gravarStoresTOrF_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("stored");
    QTest::newRow("ticked") << true << "T";
    QTest::newRow("unticked") << false << "F";
}

void tst_TQXParamCheckBox::gravarStoresTOrF()
{
    QFETCH(bool, ticked);
    QFETCH(QString, stored);
    TestSession s;
    TQXParamCheckBox box;
    box.bindTo(s.connection(), QStringLiteral("EMPRESA"), QStringLiteral("FL_AGRUPA_ESPECIALIDADE_F11"),
               QStringLiteral("1"));
    box.setChecked(ticked);
    box.Gravar();
    // The value written is read back through ConfigStore::empresa, through TConfigSystem with code
    // 1, and finally through Ler after the box is flipped, so all three paths must agree.
    QCOMPARE(s.services().config.empresa(QStringLiteral("FL_AGRUPA_ESPECIALIDADE_F11")), stored);
    // Read back through the other two paths to the same value.
    QCOMPARE(TConfigSystem(s.connection(), QStringLiteral("EMPRESA"), QStringLiteral("FL_AGRUPA_ESPECIALIDADE_F11"), 1)
                 .GetValor(),
             stored);
    box.setChecked(!ticked);
    box.Ler();
    QCOMPARE(box.isChecked(), ticked);
}

void tst_TQXParamCheckBox::gravarJoinsTheScreensTransaction()
{
    TestSession s;
    TQXParamCheckBox box;
    box.bindTo(s.connection(), QStringLiteral("EMPRESA"), QStringLiteral("FL_ESTATISTICA_ALTA_INT"),
               QStringLiteral("1"));
    box.setChecked(true);
    {
        Transaction transaction(s.connection());
        // This transaction is destroyed without commit, and the empty result afterwards shows
        // Gravar wrote inside it rather than on a connection of its own. The committed block then
        // makes "T" visible.
        box.Gravar();
        // Not committed: rolled back with the rest of the operation.
    }
    QCOMPARE(s.services().config.empresa(QStringLiteral("FL_ESTATISTICA_ALTA_INT")), QString());
    {
        Transaction transaction(s.connection());
        box.Gravar();
        transaction.commit();
    }
    QCOMPARE(s.services().config.empresa(QStringLiteral("FL_ESTATISTICA_ALTA_INT")), QStringLiteral("T"));
}

void tst_TQXParamCheckBox::addressIsItsOwn()
{
    TestSession s;
    TQXParamCheckBox box;
    // bindTo sets the same Tabela, Campo and Codigo properties and the connection that the
    // separate setters do.
    box.bindTo(s.connection(), QStringLiteral("EMPRESA"), QStringLiteral("FL_CONN_BPA"), QStringLiteral("1"));
    QCOMPARE(box.property("Tabela").toString(), QStringLiteral("EMPRESA"));
    QCOMPARE(box.property("Campo").toString(), QStringLiteral("FL_CONN_BPA"));
    QCOMPARE(box.property("Codigo").toString(), QStringLiteral("1"));
    QCOMPARE(box.SQLConnection(), &s.connection());
    box.setChecked(true);
    box.Gravar();
    // Another record code and a per-user value of the same key are other values.
    ConfigStore &store = s.services().config;
    // The "T" written under code 1 reads as empty under code 2 and under user "7". Only the exact
    // address from the binding gives it back.
    QCOMPARE(store.GloGetConfigSystemValue(QStringLiteral("EMPRESA"), QStringLiteral("FL_CONN_BPA"), 2), QString());
    QCOMPARE(
        store.GloGetConfigSystemValue(QStringLiteral("EMPRESA"), QStringLiteral("FL_CONN_BPA"), 1, QStringLiteral("7")),
        QString());
    QCOMPARE(store.GloGetConfigSystemValue(QStringLiteral("EMPRESA"), QStringLiteral("FL_CONN_BPA"), 1),
             QStringLiteral("T"));
}

// Without a connection, both Ler and Gravar throw DatabaseError.
void tst_TQXParamCheckBox::unboundBoxIsRefused()
{
    TQXParamCheckBox box(QStringLiteral("Solta"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, box.Ler());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, box.Gravar());
}

CORVALIS_TEST_MAIN(tst_TQXParamCheckBox)
#include "tst_TQXParamCheckBox.moc"
