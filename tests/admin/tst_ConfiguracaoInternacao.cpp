/*
 * Checks how ConfiguracaoInternacao loads and saves admission settings against a test database.
 * The tests cover the values load reports when CONFIG_SISTEMA is empty, and check that saving
 * those loaded defaults writes no false flag or zero doctor. They also cover a round trip of
 * edited fields and which HL7 peer lists save accepts. Each test builds its own TestDatabase,
 * edits a loaded value object and calls save, then loads again or reads raw keys through
 * ConfigStore. The HL7 rows also prove that a refused save throws OperacaoRecusada and leaves
 * every key unwritten.
 */
#include "TestDatabase.h"
#include "TestMain.h"

#include "ConfiguracaoInternacao.h"
#include "services/ConfigStore.h"
#include "services/OperacaoRecusada.h"

#include <QTest>

using namespace corvalis;
using corvalis::test::TestDatabase;

class tst_ConfiguracaoInternacao : public QObject
{
    Q_OBJECT
private slots:
    void unsetFlagsReadAsTheirReadersDo();
    void savingWhatWasLoadedChangesNothing();
    void roundTrip();
    void hl7Peers_data();
    void hl7Peers();
};

void tst_ConfiguracaoInternacao::unsetFlagsReadAsTheirReadersDo()
{
    TestDatabase db;
    // Emptying the settings table leaves every key unset, so each value checked below is what load
    // gives an absent key.
    db.connection().execute(QStringLiteral("DELETE FROM CONFIG_SISTEMA"));
    const ConfiguracaoInternacao c = ConfiguracaoInternacao::load(db.connection());
    // Three flags read as on when absent and the rest as off; copiasLaudoSus defaults to 2 and the
    // record-number sequence to eight zeros.
    QVERIFY(c.altaCid1);
    QVERIFY(c.altaProcCih);
    QVERIFY(c.exigeCartaoTodosConvenios);
    QVERIFY(!c.agrupaEspecialidadeF11);
    QVERIFY(!c.editaProntuario);
    QCOMPARE(c.qtDiasRetornoAlta, 0);
    QCOMPARE(c.copiasLaudoSus, 2);
    QCOMPARE(c.medicoPrincipal, 0);
    QCOMPARE(c.sequenciaInicial, QStringLiteral("00000000"));
}

void tst_ConfiguracaoInternacao::savingWhatWasLoadedChangesNothing()
{
    TestDatabase db;
    db.connection().execute(QStringLiteral("DELETE FROM CONFIG_SISTEMA"));
    // Saves the untouched defaults; afterwards the three default-on flags must not be stored as
    // "F", or a later load would turn them off.
    ConfiguracaoInternacao::load(db.connection()).save(db.connection(), 1);
    ConfigStore store(db.connection());
    for (const char *key : {"FL_ALTA_CID1", "FL_ALTA_PROC_CIH", "FL_EXIGE_NR_CARTAO_TODOS_CONVENIOS"})
        QVERIFY2(store.empresa(QString::fromLatin1(key)) != u"F", key);
    // A doctor code of 0 is not written as a value: the key still reads back as a null string.
    QCOMPARE(store.empresa(QStringLiteral("FL_MEDICO_PRINCIPAL")), QString());
}

void tst_ConfiguracaoInternacao::roundTrip()
{
    TestDatabase db;
    ConfiguracaoInternacao c = ConfiguracaoInternacao::load(db.connection());
    c.medicoPrincipal = 7;
    c.especialidadePsiquiatria = 3;
    c.altaCid1 = false;
    c.qtDiasRetornoAlta = 4;
    c.copiasLaudoSus = 3;
    c.impressosTipoInternamento = true;
    // Stored zero-padded to eight digits: "123" becomes FL_NUM_PRONTUARIO "00000123", which is
    // read raw at the end of the test.
    c.sequenciaInicial = QStringLiteral("123");
    c.save(db.connection(), 1);
    const ConfiguracaoInternacao read = ConfiguracaoInternacao::load(db.connection());
    QCOMPARE(read.medicoPrincipal, 7);
    QCOMPARE(read.especialidadePsiquiatria, 3);
    QVERIFY(!read.altaCid1);
    QCOMPARE(read.qtDiasRetornoAlta, 4);
    QCOMPARE(read.copiasLaudoSus, 3);
    QVERIFY(read.impressosTipoInternamento);
    QCOMPARE(ConfigStore(db.connection()).empresa(QStringLiteral("FL_NUM_PRONTUARIO")), QStringLiteral("00000123"));
}

void tst_ConfiguracaoInternacao::hl7Peers_data()
{
    // Each row gives the peer list as typed and whether save accepts it. The accepted rows show
    // lines of host:port, optionally followed by more fields. A missing or non-numeric port, an
    // unknown charset or 1001 characters is refused, and a single bad line refuses the whole list.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("stored");
    QTest::newRow("none") << "" << true;
    QTest::newRow("two peers") << "lab:2575 A01,A03\nbilling:6661 * ISO-8859-1" << true;
    QTest::newRow("no port") << "lab A01" << false;
    QTest::newRow("one bad line of two") << "lab:2575\nbilling:abc" << false;
    QTest::newRow("unknown charset") << "lab:2575 * KOI8" << false;
    QTest::newRow("too long") << QString(1001, u'x') << false;
}

void tst_ConfiguracaoInternacao::hl7Peers()
{
    QFETCH(QString, typed);
    QFETCH(bool, stored);
    TestDatabase db;
    ConfiguracaoInternacao c = ConfiguracaoInternacao::load(db.connection());
    QVERIFY(!c.enviaHl7); // off until switched on
    QCOMPARE(c.destinosHl7, QString());
    c.enviaHl7 = true;
    c.destinosHl7 = typed;
    // Set alongside the peers so that a refused save can be seen to drop this unrelated key too.
    c.medicoPrincipal = 7;
    bool refused = false;
    try {
        c.save(db.connection(), 1);
    } catch (const OperacaoRecusada &) {
        refused = true;
    }
    QCOMPARE(refused, !stored);
    // All or nothing: a refused list leaves every key as it was.
    const ConfiguracaoInternacao read = ConfiguracaoInternacao::load(db.connection());
    QCOMPARE(read.enviaHl7, stored);
    QCOMPARE(read.destinosHl7, stored ? typed : QString());
    // 0 is what load gives for an unset doctor, as the first test shows.
    QCOMPARE(read.medicoPrincipal, stored ? 7 : 0);
}

CORVALIS_TEST_GUILESS_MAIN(tst_ConfiguracaoInternacao)
#include "tst_ConfiguracaoInternacao.moc"
