// Reading CIDs and procedures from imported unified tables: what is in
// force, what the SUS deactivated, and whether a code fits the patient.

#include "SigtapArchive.h"
#include "TQXImportaTabelaUnificada.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "UnifiedTableCodes.h"

#include "db/Connection.h"

#include <QTemporaryDir>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

// Tests code lookups over a database filled by importing two unified-table archives, April's and
// then May's, where May lacks one procedure row and one procedure–CID row. initTestCase builds
// this database once, and the lookup slots all read it through fresh UnifiedTableCodes objects.
// namesInForce renames every April procedure, so any check added after it sees altered names. The
// sex and age slots call static checks and never touch the database. Each data-driven slot pairs a
// _data method that declares the columns and rows with a method that fetches them and compares.
class tst_UnifiedTableCodes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cids_data();
    void cids();
    void procedures_data();
    void procedures();
    void namesInForce();
    void sexes_data();
    void sexes();
    void ages_data();
    void ages();

private:
    // Created in initTestCase and shared by every later slot, so changes one slot makes stay
    // visible to the slots after it.
    std::unique_ptr<TestDatabase> m_db;
};

void tst_UnifiedTableCodes::initTestCase()
{
    // April relates three procedures; May drops the resection of the
    // prostate from the table, and a CID from elsewhere was never imported.
    m_db = std::make_unique<TestDatabase>();
    Connection &c = m_db->connection();
    QTemporaryDir dir;
    // April is imported first so that May becomes the newest competence, which namesInForce
    // expects as the competence in force.
    TQXImportaTabelaUnificada(c).importArchive(SigtapArchive(u"202004"_qs).write(dir.filePath(u"abril.zip"_qs)));
    SigtapArchive maio(u"202005"_qs);
    // Index 1 is removed from both the procedure table and its CID relation, so May neither lists
    // that procedure nor relates it to any CID.
    maio.lines(u"tb_procedimento"_qs).removeAt(1);
    maio.lines(u"rl_procedimento_cid"_qs).removeAt(1);
    TQXImportaTabelaUnificada(c).importArchive(maio.write(dir.filePath(u"maio.zip"_qs)));
    // Written straight into the table, outside any archive, to get a CID that exists but was never
    // imported; its row expects found but not active.
    c.execute(u"INSERT INTO SUN_TB_CID (CO_CID, NO_CID, TP_SEXO) VALUES ('Z999', 'DE OUTRA ORIGEM', 'I')"_qs);
}

void tst_UnifiedTableCodes::cids_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("excluded");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("name");
    // The lowercase n40 is still found, so the lookup ignores the case of the code.
    QTest::newRow("in force") << u"n40"_qs << QString() << true << true << u"HIPERPLASIA DA PROSTATA"_qs;
    QTest::newRow("not imported") << u"Z999"_qs << QString() << true << false << u"DE OUTRA ORIGEM"_qs;
    QTest::newRow("unknown") << u"X00"_qs << QString() << false << false << QString();
    // The excluded code is matched without regard to case: a09 rules out A09, which reads as not
    // found.
    QTest::newRow("the code the field may not repeat") << u"A09"_qs << u"a09"_qs << false << false << QString();
}

void tst_UnifiedTableCodes::cids()
{
    QFETCH(QString, code);
    QFETCH(QString, excluded);
    QFETCH(bool, found);
    QFETCH(bool, active);
    QFETCH(QString, name);
    const UnifiedTableCodes::Cid cid = UnifiedTableCodes(m_db->connection()).cid(code, excluded);
    QCOMPARE(cid.found, found);
    QCOMPARE(cid.active, active);
    QCOMPARE(cid.name, name);
}

void tst_UnifiedTableCodes::procedures_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("cid");
    QTest::addColumn<QString>("competence");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("active");
    QTest::addColumn<double>("maximum");
    QTest::newRow("in force") << u"0303010037"_qs << u"A09"_qs << u"202005"_qs << true << true << 1428.0;
    // Absent from May but present in April, the procedure is found and inactive, and an inactive
    // result carries a maximum age of zero.
    QTest::newRow("deactivated") << u"0409030040"_qs << u"N40"_qs << u"202005"_qs << true << false << 0.0;
    QTest::newRow("in force in the older competence")
        << u"0409030040"_qs << u"N40"_qs << u"202004"_qs << true << true << 1560.0;
    // The procedure exists, but without a relation to N40 it counts as not found at all.
    QTest::newRow("not for this CID") << u"0303010037"_qs << u"N40"_qs << u"202005"_qs << false << false << 0.0;
    QTest::newRow("unknown") << u"0000000000"_qs << u"A09"_qs << u"202005"_qs << false << false << 0.0;
}

void tst_UnifiedTableCodes::procedures()
{
    QFETCH(QString, code);
    QFETCH(QString, cid);
    QFETCH(QString, competence);
    QFETCH(bool, found);
    QFETCH(bool, active);
    QFETCH(double, maximum);
    const UnifiedTableCodes::Procedure p = UnifiedTableCodes(m_db->connection()).procedure(code, cid, competence);
    QCOMPARE(p.found, found);
    QCOMPARE(p.active, active);
    QCOMPARE(p.maximumAgeMonths, maximum);
}

void tst_UnifiedTableCodes::namesInForce()
{
    Connection &c = m_db->connection();
    UnifiedTableCodes codes(c);
    QCOMPARE(codes.competenceInForce(), u"202005"_qs);
    // Every April row is renamed, so any name taken from April now reads NOME ANTIGO.
    c.execute(u"UPDATE SUN_TB_PROCEDIMENTO SET NO_PROCEDIMENTO = 'NOME ANTIGO' WHERE DT_COMPETENCIA = '202004'"_qs);
    // Still present in May, this procedure keeps its May name despite the rename.
    QCOMPARE(codes.procedureName(u"0303010037"_qs), u"TRATAMENTO DE OUTRAS DOENCAS BACTERIANAS"_qs);
    // Deactivated: the newest name it had.
    QCOMPARE(codes.procedureName(u"0409030040"_qs), u"NOME ANTIGO"_qs);
    QCOMPARE(codes.cidName(u"O800"_qs), u"PARTO UNICO ESPONTANEO"_qs);
    QCOMPARE(codes.cidName(u"X00"_qs), QString());
}

void tst_UnifiedTableCodes::sexes_data()
{
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("patient");
    QTest::addColumn<bool>("cidFits");
    QTest::addColumn<bool>("procedureFits");
    QTest::newRow("same") << u"M"_qs << u"M"_qs << true << true;
    QTest::newRow("other") << u"F"_qs << u"M"_qs << false << false;
    QTest::newRow("either") << u"I"_qs << u"F"_qs << true << true;
    // A CID marked N fits no patient, while a procedure marked N fits any patient.
    QTest::newRow("not applicable") << u"N"_qs << u"F"_qs << false << true;
    QTest::newRow("blank") << u" "_qs << u"F"_qs << true << true;
}

void tst_UnifiedTableCodes::sexes()
{
    QFETCH(QString, sex);
    QFETCH(QString, patient);
    QFETCH(bool, cidFits);
    QFETCH(bool, procedureFits);
    QCOMPARE(UnifiedTableCodes::cidFitsSex(sex, patient), cidFits);
    QCOMPARE(UnifiedTableCodes::procedureFitsSex(sex, patient), procedureFits);
}

void tst_UnifiedTableCodes::ages_data()
{
    QTest::addColumn<int>("years");
    QTest::addColumn<bool>("fits");
    // 216 to 1428 months: 18 to 119 whole years, both included.
    QTest::newRow("17") << 17 << false;
    QTest::newRow("18") << 18 << true;
    QTest::newRow("119") << 119 << true;
    QTest::newRow("120") << 120 << false;
}

void tst_UnifiedTableCodes::ages()
{
    QFETCH(int, years);
    QFETCH(bool, fits);
    // Ages are in whole years against limits in months: 18 × 12 = 216 and 119 × 12 = 1428 sit on
    // the limits, while 17 × 12 = 204 and 120 × 12 = 1440 fall outside.
    QCOMPARE(UnifiedTableCodes::fitsAge(years, 216, 1428), fits);
}

CORVALIS_TEST_GUILESS_MAIN(tst_UnifiedTableCodes)
#include "tst_UnifiedTableCodes.moc"
