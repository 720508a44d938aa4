#include "TestDatabase.h"

#include "ConfiguracaoInternacao.h"
#include "services/ConfigStore.h"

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
};

void tst_ConfiguracaoInternacao::unsetFlagsReadAsTheirReadersDo()
{
    TestDatabase db;
    db.connection().execute(QStringLiteral("DELETE FROM CONFIG_SISTEMA"));
    const ConfiguracaoInternacao c = ConfiguracaoInternacao::carregar(db.connection());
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
    ConfiguracaoInternacao::carregar(db.connection()).gravar(db.connection(), 1);
    ConfigStore store(db.connection());
    for (const char *key : {"FL_ALTA_CID1", "FL_ALTA_PROC_CIH", "FL_EXIGE_NR_CARTAO_TODOS_CONVENIOS"})
        QVERIFY2(store.empresa(QString::fromLatin1(key)) != u"F", key);
    QCOMPARE(store.empresa(QStringLiteral("FL_MEDICO_PRINCIPAL")), QString());
}

void tst_ConfiguracaoInternacao::roundTrip()
{
    TestDatabase db;
    ConfiguracaoInternacao c = ConfiguracaoInternacao::carregar(db.connection());
    c.medicoPrincipal = 7;
    c.especialidadePsiquiatria = 3;
    c.altaCid1 = false;
    c.qtDiasRetornoAlta = 4;
    c.copiasLaudoSus = 3;
    c.impressosTipoInternamento = true;
    c.sequenciaInicial = QStringLiteral("123");
    c.gravar(db.connection(), 1);
    const ConfiguracaoInternacao read = ConfiguracaoInternacao::carregar(db.connection());
    QCOMPARE(read.medicoPrincipal, 7);
    QCOMPARE(read.especialidadePsiquiatria, 3);
    QVERIFY(!read.altaCid1);
    QCOMPARE(read.qtDiasRetornoAlta, 4);
    QCOMPARE(read.copiasLaudoSus, 3);
    QVERIFY(read.impressosTipoInternamento);
    QCOMPARE(ConfigStore(db.connection()).empresa(QStringLiteral("FL_NUM_PRONTUARIO")), QStringLiteral("00000123"));
}

QTEST_GUILESS_MAIN(tst_ConfiguracaoInternacao)
#include "tst_ConfiguracaoInternacao.moc"
