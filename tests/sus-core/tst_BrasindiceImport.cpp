// The drug and material price list: reading the editor's file and loading
// it, with the refresh of the hospital's price tables that follow it.

#include "BrasindiceImport.h"
#include "ImportRefused.h"
#include "TImportaBrasindice.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include "db/Connection.h"

#include <QDir>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Four priced lines, a heading too short to hold a record, a laboratory
// repeated with another name, a price with a decimal comma, one that is no
// number, and the first line once more.
QString sample()
{
    // The sample file, found below the folder named in CORVALIS_SOURCE_DIR.
    return QDir(qEnvironmentVariable("CORVALIS_SOURCE_DIR")).filePath(u"tests/sus-core/data/brasindice_amostra.txt"_qs);
}

// Every row of the statement as a list of values; the tests compare the lists whole, so each query
// orders by its first column.
QList<QVariantList> rows(Connection &c, const QString &sql)
{
    return c.select(sql).rows();
}

} // namespace

class tst_BrasindiceImport : public QObject
{
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void readsTheFile();
    void loadsEachCodeOnceAndReportsTheOddOnes();
    void refreshesOnlyTheMarkedTables();
};

void tst_BrasindiceImport::numbers_data()
{
    // number accepts a decimal with a point or a comma and ignores surrounding blanks; a value
    // with both separators, words or nothing is refused and gives 0.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("isNumber");
    QTest::newRow("point") << u"12.34"_qs << 12.34 << true;
    QTest::newRow("comma") << u" 3,5 "_qs << 3.5 << true;
    QTest::newRow("whole") << u"100"_qs << 100.0 << true;
    QTest::newRow("thousands") << u"1.234,56"_qs << 0.0 << false;
    QTest::newRow("words") << u"sob consulta"_qs << 0.0 << false;
    QTest::newRow("blank") << u""_qs << 0.0 << false;
}

void tst_BrasindiceImport::numbers()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(bool, isNumber);
    // ok starts as the opposite of the expected answer, so each row proves that number sets it
    // either way.
    bool ok = !isNumber;
    QCOMPARE(TImportaBrasindice::number(text, &ok), value);
    QCOMPARE(ok, isNumber);
}

void tst_BrasindiceImport::readsTheFile()
{
    TImportaBrasindice reader;
    // A missing file is refused and leaves no path set.
    QVERIFY(!reader.setFilePath(u"/nao/existe.txt"_qs));
    QVERIFY(reader.filePath().isEmpty());
    QVERIFY(reader.setFilePath(sample()));
    reader.decodeFile();
    // The short heading is the one line skipped; reading keeps every other line, repeats and odd
    // prices included, for the import to judge.
    QCOMPARE(reader.linhasIgnoradas(), 1);
    const QList<TImportaBrasindice::Entrada> &e = reader.entradas();
    QCOMPARE(e.size(), 5);
    QCOMPARE(e.at(0).linha, 1);
    QCOMPARE(e.at(0).cdLaboratorio, u"001"_qs);
    QCOMPARE(e.at(0).nmLaboratorio, u"LABORATORIO ALFA"_qs);
    QCOMPARE(e.at(0).nmItem, u"DIPIRONA SODICA"_qs);
    QCOMPARE(e.at(0).nmApresentacao, u"500MG/ML SOL. INJ. CX 100 AMP X 2ML"_qs);
    QCOMPARE(e.at(0).vlItem, 12.34);
    QCOMPARE(e.at(0).dvApresentacao, 100.0);
    QCOMPARE(e.at(0).cdTiss, u"9000000001"_qs);
    // The comma price 3,5 reads as 3.5.
    QCOMPARE(e.at(1).vlItem, 3.5);
    QCOMPARE(e.at(2).nmLaboratorio, u"FARMA BETA D'OESTE"_qs); // the apostrophe stays
    QCOMPARE(e.at(2).cdTiss, QString());
    QCOMPARE(e.at(3).linha, 5); // after the skipped heading
    // A price that is not a number is read as 0, and precoNumerico is false for that entry.
    QCOMPARE(e.at(3).vlItem, 0.0);
    QVERIFY(!e.at(3).precoNumerico);
}

void tst_BrasindiceImport::loadsEachCodeOnceAndReportsTheOddOnes()
{
    TestDatabase db;
    Connection &c = db.connection();
    // Already there: updated, never inserted twice.
    c.execute(u"INSERT INTO FAT_BR_APRESENTACAO VALUES ('0001', 'VELHA', 1)"_qs);
    QStringList statuses;
    ImportProgress progress;
    progress.status = [&](const QString &s) { statuses << s; };
    // Reads and loads in one call, reporting each step through the status callback.
    BrasindiceImport::Resultado r = BrasindiceImport(c, progress).importFile(sample());
    // Five entries, one skipped line and one non-numeric price give four presentations, two
    // laboratories, three items and four prices.
    QCOMPARE(r.linhas, 5);
    QCOMPARE(r.ignoradas, 1);
    QCOMPARE(r.precosNaoNumericos, 1);
    QCOMPARE(r.apresentacoes, 4);
    QCOMPARE(r.laboratorios, 2);
    QCOMPARE(r.itens, 3);
    QCOMPARE(r.precos, 4);
    // The first name read for a laboratory is kept; a later line with another name is only
    // reported, with both line numbers.
    QCOMPARE(r.divergencias,
             QStringList {u"Linha 5: o laboratório 002 já veio diferente na linha 3; ficou o da linha 3."_qs});

    QCOMPARE(rows(c, u"SELECT CD_BR_LABORATORIO, NM_BR_LABORATORIO FROM FAT_BR_LABORATORIO ORDER BY 1"_qs),
             (QList<QVariantList> {{u"001"_qs, u"LABORATORIO ALFA"_qs}, {u"002"_qs, u"FARMA BETA D'OESTE"_qs}}));
    QCOMPARE(rows(c, u"SELECT CD_BR_ITEM, NM_BR_ITEM FROM FAT_BR_ITEM ORDER BY 1"_qs),
             (QList<QVariantList> {{u"00001"_qs, u"DIPIRONA SODICA"_qs},
                                   {u"00002"_qs, u"SORO FISIOLOGICO 0,9%"_qs},
                                   {u"00003"_qs, u"GAZE ESTERIL"_qs}}));
    // The casts to DOUBLE PRECISION let the values compare as plain doubles; the 'VELHA' row
    // inserted above now holds the file's name and 100.
    QCOMPARE(rows(c,
                  u"SELECT CD_BR_APRESENTACAO, NM_BR_APRESENTACAO, CAST(DV_BR_APRESENTACAO AS DOUBLE PRECISION) "
                  "FROM FAT_BR_APRESENTACAO ORDER BY 1"_qs),
             (QList<QVariantList> {{u"0001"_qs, u"500MG/ML SOL. INJ. CX 100 AMP X 2ML"_qs, 100.0},
                                   {u"0002"_qs, u"FRASCO 500ML"_qs, 1.0},
                                   {u"0003"_qs, u"COMP. 500MG CX 10"_qs, 10.0},
                                   {u"0004"_qs, u"PACOTE 10 UN"_qs, 1.0}}));
    // Keyed laboratory/item/presentation: entries without a TISS code hold null, and the
    // non-numeric price is stored as 0.
    QCOMPARE(rows(c,
                  u"SELECT CD_BR_LABORATORIO || '/' || CD_BR_ITEM || '/' || CD_BR_APRESENTACAO, CD_BR_TISS, "
                  "CAST(VL_ITEM AS DOUBLE PRECISION) FROM FAT_BR_LAB_ITEM_APR ORDER BY 1"_qs),
             (QList<QVariantList> {{u"001/00001/0001"_qs, u"9000000001"_qs, 12.34},
                                   {u"001/00002/0002"_qs, u"9000000002"_qs, 3.5},
                                   {u"002/00001/0003"_qs, QString(), 8.9},
                                   {u"002/00003/0004"_qs, QString(), 0.0}}));
    // Statuses name the step and, while loading, the record count.
    QVERIFY(statuses.contains(u"[ APR ] Etapa 1 de 3 - Preparando dados..."_qs));
    QVERIFY(statuses.contains(u"[ LIA ] Etapa 2 de 3 - Carregando dados... (Registro 5 de 5)"_qs));
    QVERIFY(statuses.contains(u"Importação da relação concluída!"_qs));
    // The last status closes the whole process.
    QCOMPARE(statuses.last(), u"Processo concluído!"_qs);

    // Again: the same rows, nothing doubled.
    r = BrasindiceImport(c).importFile(sample());
    // A second import of the same file leaves both counts where they were.
    QCOMPARE(c.scalar(u"SELECT COUNT(*) FROM FAT_BR_LAB_ITEM_APR"_qs).toInt(), 4);
    QCOMPARE(c.scalar(u"SELECT COUNT(*) FROM FAT_BR_APRESENTACAO"_qs).toInt(), 4);
}

void tst_BrasindiceImport::refreshesOnlyTheMarkedTables()
{
    TestDatabase db;
    Connection &c = db.connection();
    // Only table 1 is marked 'T' for the refresh; table 2 holds the same item and must stay
    // untouched.
    c.execute(u"INSERT INTO FAT_CONF_TABELAS VALUES (1, 'BRASINDICE PMC', 'T')"_qs);
    c.execute(u"INSERT INTO FAT_CONF_TABELAS VALUES (2, 'PROPRIA', 'F')"_qs);
    const QString item
        = u"INSERT INTO FAT_CONF_TABELAS_DET_VALOR (CD_ITEM, CD_TABELA, NM_REDUZIDO, BRAS_LAB, BRAS_MED, "
          "BRAS_APR, NR_DIVISOR, VL_UNIT, VL_TOTAL) VALUES (?, ?, ?, ?, ?, ?, ?, 1, 1)"_qs;
    // With divisor 100, the 12.34 price gives VL_UNIT 12.34 / 100 = 0.1234 and VL_TOTAL 12.34.
    c.execute(item, {10, 1, u"DIPIRONA AMP"_qs, u"001"_qs, u"00001"_qs, u"0001"_qs, 100});
    c.execute(item, {11, 1, u"DIPIRONA COMP"_qs, u"002"_qs, u"00001"_qs, u"0003"_qs, 0}); // no divisor
    c.execute(item, {12, 1, u"SORO"_qs, u"001"_qs, u"00002"_qs, u"0002"_qs, QVariant()}); // no divisor
    c.execute(item, {13, 1, u"SEM PRECO"_qs, u"009"_qs, u"00009"_qs, u"0009"_qs, 1}); // no such price
    c.execute(item, {20, 2, u"DIPIRONA AMP"_qs, u"001"_qs, u"00001"_qs, u"0001"_qs, 100}); // table not marked

    const BrasindiceImport::Resultado r = BrasindiceImport(c).importFile(sample());
    // Only the marked table is named, and only item 10 changes: a zero or null divisor and a
    // missing price leave the inserted 1s in place.
    QCOMPARE(r.tabelasAtualizadas, QStringList {u"BRASINDICE PMC"_qs});
    QCOMPARE(r.itensAtualizados, 1);
    QCOMPARE(
        rows(c,
             u"SELECT CD_ITEM, CAST(VL_UNIT AS DOUBLE PRECISION), CAST(VL_TOTAL AS DOUBLE PRECISION) "
             "FROM FAT_CONF_TABELAS_DET_VALOR ORDER BY 1"_qs),
        (QList<QVariantList> {{10, 0.1234, 12.34}, {11, 1.0, 1.0}, {12, 1.0, 1.0}, {13, 1.0, 1.0}, {20, 1.0, 1.0}}));
}

// Registered under the name tst_BrasindiceImport and run in a QCoreApplication.
CORVALIS_TEST_GUILESS_MAIN(tst_BrasindiceImport)
#include "tst_BrasindiceImport.moc"
