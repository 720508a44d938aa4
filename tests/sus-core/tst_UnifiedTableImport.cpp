// The unified procedure table import against a real database: the real
// archive, the competences kept, the structure brought up to the layout,
// and archives that must change nothing.

#include "ImportRefused.h"
#include "SigtapArchive.h"
#include "TQXImportaTabelaUnificada.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include "db/Connection.h"
#include "services/BillingServices.h"
#include "services/ConfigStore.h"
#include "services/SqlIdentifier.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

QString realArchive()
{
    // The archive's path comes from the CORVALIS_SOURCE_DIR environment variable. initTestCase
    // checks that the file exists.
    return QDir(qEnvironmentVariable("CORVALIS_SOURCE_DIR"))
        .filePath(QStringLiteral("tools/demo/data/TabelaUnificada_202012.zip"));
}

// Every SUN_ table with its columns, rows, newest rows and competences:
// what an import that must change nothing has to leave as it was.
QStringList snapshot(Connection &c)
{
    QStringList out;
    // RDB$RELATIONS is the Firebird catalog of tables. Its names are padded, hence the TRIM.
    const RowSet tables = c.select(u"SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                   "WHERE RDB$RELATION_NAME STARTING WITH 'SUN_' ORDER BY 1"_qs);
    for (const QVariantList &t : tables.rows()) {
        // The catalog name goes through SqlIdentifier::checked because it is spliced into the SQL
        // with arg; a table name cannot be bound as a parameter.
        const QString table = SqlIdentifier::checked(t.at(0).toString());
        // The names are sorted in the derived table before LIST joins them, so the line reflects
        // the set of columns rather than their physical order.
        const RowSet columns = c.select(u"SELECT LIST(TRIM(RDB$FIELD_NAME), ',') FROM (SELECT RDB$FIELD_NAME FROM "
                                        "RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? ORDER BY RDB$FIELD_NAME)"_qs,
                                        {table});
        const QString list = columns.value(0, 0).toString();
        QString line = table + u' ' + list + u' ' + c.scalar(u"SELECT COUNT(*) FROM %1"_qs.arg(table)).toString();
        if (list.contains(u"FL_STATUS"))
            line += u" T=" + c.scalar(u"SELECT COUNT(*) FROM %1 WHERE FL_STATUS = 'T'"_qs.arg(table)).toString();
        // Splitting the list makes this an exact column-name match, not a substring test.
        if (list.split(u',').contains(u"DT_COMPETENCIA"_qs)) {
            const RowSet months = c.select(
                u"SELECT DT_COMPETENCIA, FL_STATUS, COUNT(*) FROM %1 GROUP BY 1, 2 ORDER BY 1, 2"_qs.arg(table));
            // Appends one "month/status=count" item per group, for example " 202005/T=3".
            for (const QVariantList &m : months.rows())
                line += u' ' + m.at(0).toString() + u'/' + m.at(1).toString() + u'=' + m.at(2).toString();
        }
        out << line;
    }
    return out;
}

// Runs a single-value query and reads it as an int.
int count(Connection &c, const QString &sql, const QVariantList &values = {})
{
    return c.scalar(sql, values).toInt();
}

// Returns one "month status count" line per group, for example "202005 T 3". CHAR padding on the
// month is trimmed, so an empty month yields a line starting with a blank, as in " T 1".
QStringList competences(Connection &c, const QString &table)
{
    QStringList out;
    const RowSet rows = c.select(u"SELECT DT_COMPETENCIA, FL_STATUS, COUNT(*) FROM %1 GROUP BY 1, 2 ORDER BY 1"_qs.arg(
        SqlIdentifier::checked(table)));
    for (const QVariantList &r : rows.rows())
        out << u"%1 %2 %3"_qs.arg(r.at(0).toString().trimmed(), r.at(1).toString()).arg(r.at(2).toInt());
    return out;
}

} // namespace

class tst_UnifiedTableImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void importsTheRealArchive();
    void keepsSixMonthsOfCompetences();
    void tablesWithoutCompetenceAreReloaded();
    void bringsTheStructureUpToTheLayout();
    void cleansInvalidCompetencesOfItsOwnTablesOnly();
    void refusesUnsoundArchives_data();
    void refusesUnsoundArchives();
    void aCancelChangesNothing();

private:
    // Writes the archive to a newly numbered zip, then imports it with the given progress
    // callbacks.
    TQXImportaTabelaUnificada::Resultado import(Connection &c, const SigtapArchive &archive,
                                                ImportProgress progress = {});
    QStringList leftovers() const;

    QTemporaryDir m_tmp; // the process's temporary folder while the tests run
    // Holds the zips the tests write. Being separate from the extraction area means leftovers()
    // sees only the importer's own folders.
    QTemporaryDir m_files;
};

// TMPDIR is pointed at m_tmp, and QDir::tempPath is checked to follow it. The importer's
// extraction folders then land where leftovers() looks, and a member escaping the folder would
// land in m_tmp. m_tmp itself was created earlier, under the original temporary folder.
void tst_UnifiedTableImport::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    QCOMPARE(QDir::tempPath(), m_tmp.path());
    QVERIFY(QFileInfo::exists(realArchive()));
}

void tst_UnifiedTableImport::cleanup()
{
    // The extraction folder goes with every import, refused or not.
    QCOMPARE(leftovers(), QStringList());
}

QStringList tst_UnifiedTableImport::leftovers() const
{
    // Matches any file or folder named _TabelaUnificada_*, hidden ones included.
    return QDir(m_tmp.path()).entryList({u"_TabelaUnificada_*"_qs}, QDir::AllEntries | QDir::Hidden);
}

TQXImportaTabelaUnificada::Resultado tst_UnifiedTableImport::import(Connection &c, const SigtapArchive &archive,
                                                                    ImportProgress progress)
{
    // One counter shared by every test, so no import overwrites the zip of an earlier one.
    static int n = 0;
    const QString path = archive.write(m_files.filePath(u"arquivo%1.zip"_qs.arg(++n)));
    return TQXImportaTabelaUnificada(c, std::move(progress)).importArchive(path);
}

void tst_UnifiedTableImport::importsTheRealArchive()
{
    TestDatabase db;
    Connection &c = db.connection();
    // A row of the previous competence carrying an internal code, to show the import keeps it
    // beside the new competence.
    c.execute(u"INSERT INTO SUN_TB_PROCEDIMENTO (CO_PROCEDIMENTO, DT_COMPETENCIA, FL_STATUS, CD_PROC_INTERNO) "
              "VALUES ('0101010010', '202011', 'T', 77)"_qs);
    QStringList statuses;
    ImportProgress progress;
    progress.status = [&](const QString &s) { statuses << s; };

    TQXImportaTabelaUnificada::Resultado r = TQXImportaTabelaUnificada(c, progress).importArchive(realArchive());
    QCOMPARE(r.competencia, u"202012"_qs);
    // 202006 is six months before 202012.
    QCOMPARE(r.limite, u"202006"_qs);
    QCOMPARE(r.tabelas, 41);
    QCOMPARE(r.registros, 176606);
    QCOMPARE(r.tabelasCriadas.size(), 38); // the schema made the three the desk reads
    QCOMPARE(statuses.first(), u"Carregando metadados."_qs);
    QVERIFY(statuses.contains(u"Formatando estrutura da tabela 1 de 41"_qs));
    QVERIFY(statuses.contains(u"Formatando estrutura da tabela 41 de 41"_qs));
    QCOMPARE(statuses.last(), u"Importação finalizada."_qs);

    // SUN_TB_PROCEDIMENTO expects the 4674 archive rows plus the one row inserted above.
    const QList<std::pair<QString, int>> rows = {{u"SUN_TB_CID"_qs, 14230},
                                                 {u"SUN_RL_PROCEDIMENTO_CID"_qs, 79786},
                                                 {u"SUN_TB_PROCEDIMENTO"_qs, 4674 + 1},
                                                 {u"SUN_TB_TUSS"_qs, 5766},
                                                 {u"SUN_TB_REGISTRO"_qs, 10},
                                                 {u"SUN_TB_DESCRICAO"_qs, 0}};
    for (const auto &[table, expected] : rows)
        QCOMPARE(count(c, u"SELECT COUNT(*) FROM %1"_qs.arg(table)), expected);

    // Names without accents, apostrophes or "º", upper-case; numbers as numbers.
    const RowSet p = c.select(u"SELECT NO_PROCEDIMENTO, TP_SEXO, VL_IDADE_MINIMA, VL_SH, CO_RUBRICA, FL_STATUS "
                              "FROM SUN_TB_PROCEDIMENTO WHERE CO_PROCEDIMENTO = '0101010010' "
                              "AND DT_COMPETENCIA = '202012'"_qs);
    // VL_IDADE_MINIMA and VL_SH read back as doubles, and a blank CO_RUBRICA reads back as a null
    // string.
    QCOMPARE(p.rows().value(0),
             (QVariantList {u"ATIVIDADE EDUCATIVA / ORIENTACAO EM GRUPO NA ATENCAO PRIMARIA"_qs, u"N"_qs, 9999.0, 0.0,
                            QString(), u"T"_qs}));
    QCOMPARE(
        c.scalar(u"SELECT NO_PROCEDIMENTO FROM SUN_TB_PROCEDIMENTO WHERE CO_PROCEDIMENTO = '0404010601'"_qs).toString(),
        u"CIRURGIA PARA PROTESE AUDITIVA ANCORADA NO OSSO - 1 TEMPO"_qs);
    QCOMPARE(c.scalar(u"SELECT NO_PROCEDIMENTO_SIA_SIH FROM SUN_TB_SIA_SIH WHERE CO_PROCEDIMENTO_SIA_SIH = "
                      "'10092021'"_qs)
                 .toString(),
             u"PROTESE MANDIBULAR"_qs);
    QCOMPARE(c.scalar(u"SELECT NO_CID FROM SUN_TB_CID WHERE CO_CID = 'A000'"_qs).toString(),
             u"COLERA DEVIDA A VIBRIO CHOLERAE 01, BIOTIPO CHOLERAE"_qs);
    // No TUSS name is longer than 149 characters, matching the cut checked in
    // tst_UnifiedTableFiles.
    QCOMPARE(count(c, u"SELECT MAX(CHAR_LENGTH(NO_TUSS)) FROM SUN_TB_TUSS"_qs), 149);
    // The older competence stays beside the new one, with its internal code.
    QCOMPARE(c.scalar(u"SELECT CD_PROC_INTERNO FROM SUN_TB_PROCEDIMENTO WHERE DT_COMPETENCIA = '202011'"_qs).toInt(),
             77);
    // The older competence is now marked F, and the new one is T.
    QCOMPARE(competences(c, u"SUN_TB_PROCEDIMENTO"_qs), (QStringList {u"202011 F 1"_qs, u"202012 T 4674"_qs}));
    // The import also records the loaded competence for billing and sets the company flag
    // FL_META_TABELA_UNIFICADA.
    QCOMPARE(BillingServices(c).GloGetCompetenciaSIGTAP(), u"202012"_qs);
    QCOMPARE(ConfigStore(c).empresa(u"FL_META_TABELA_UNIFICADA"_qs), u"T"_qs);

    // Twice: one copy, nothing more to create.
    const QStringList before = snapshot(c);
    // The same archive again must replace its competence's rows rather than add to them. The
    // snapshot then matches exactly, and nothing is reported as created or added.
    r = TQXImportaTabelaUnificada(c).importArchive(realArchive());
    QCOMPARE(r.registros, 176606);
    QCOMPARE(r.tabelasCriadas, QStringList());
    QCOMPARE(r.colunasIncluidas, QStringList());
    QCOMPARE(snapshot(c), before);
}

void tst_UnifiedTableImport::keepsSixMonthsOfCompetences()
{
    TestDatabase db;
    Connection &c = db.connection();
    // Three older competences. With 202005, the threshold is 201911, so 201910 must go.
    for (const char *month : {"201910", "201911", "202004"}) {
        c.execute(u"INSERT INTO SUN_TB_PROCEDIMENTO (CO_PROCEDIMENTO, DT_COMPETENCIA, FL_STATUS) "
                  "VALUES ('0303010037', ?, 'T')"_qs,
                  {QString::fromLatin1(month)});
    }
    import(c, SigtapArchive(u"202005"_qs));
    // May keeps from November of the year before; October goes.
    QCOMPARE(competences(c, u"SUN_TB_PROCEDIMENTO"_qs),
             (QStringList {u"201911 F 1"_qs, u"202004 F 1"_qs, u"202005 T 3"_qs}));
    QCOMPARE(BillingServices(c).GloGetCompetenciaSIGTAP(), u"202005"_qs);

    import(c, SigtapArchive(u"202005"_qs));
    QCOMPARE(competences(c, u"SUN_TB_PROCEDIMENTO"_qs),
             (QStringList {u"201911 F 1"_qs, u"202004 F 1"_qs, u"202005 T 3"_qs}));

    // A later competence: August keeps from February.
    import(c, SigtapArchive(u"202008"_qs));
    QCOMPARE(competences(c, u"SUN_TB_PROCEDIMENTO"_qs),
             (QStringList {u"202004 F 1"_qs, u"202005 F 3"_qs, u"202008 T 3"_qs}));
    QCOMPARE(competences(c, u"SUN_RL_PROCEDIMENTO_CID"_qs), (QStringList {u"202005 F 3"_qs, u"202008 T 3"_qs}));
    QCOMPARE(BillingServices(c).GloGetCompetenciaSIGTAP(), u"202008"_qs);
}

// SUN_TB_CID has no DT_COMPETENCIA, so each import replaces its whole content with the archive's
// rows. The Z999 row inserted from elsewhere is gone, as is the CID from the removed first line.
// The added B01 is stored cleaned, with status T.
void tst_UnifiedTableImport::tablesWithoutCompetenceAreReloaded()
{
    TestDatabase db;
    Connection &c = db.connection();
    c.execute(u"INSERT INTO SUN_TB_CID (CO_CID, NO_CID, FL_STATUS) VALUES ('Z999', 'DE OUTRA FONTE', 'F')"_qs);
    import(c, SigtapArchive(u"202005"_qs));
    SigtapArchive next(u"202006"_qs);
    next.lines(u"tb_cid"_qs).removeFirst();
    next.lines(u"tb_cid"_qs) << SigtapArchive::record({{u"B01"_qs, 4}, {u"Varicela"_qs, 30}, {u"I"_qs, 1}});
    import(c, next);
    const RowSet cids = c.select(u"SELECT CO_CID, NO_CID, TP_SEXO, FL_STATUS FROM SUN_TB_CID ORDER BY 1"_qs);
    QCOMPARE(cids.rows(),
             (QList<QVariantList> {{u"B01"_qs, u"VARICELA"_qs, u"I"_qs, u"T"_qs},
                                   {u"N40"_qs, u"HIPERPLASIA DA PROSTATA"_qs, u"M"_qs, u"T"_qs},
                                   {u"O800"_qs, u"PARTO UNICO ESPONTANEO"_qs, u"F"_qs, u"T"_qs}}));
}

void tst_UnifiedTableImport::bringsTheStructureUpToTheLayout()
{
    TestDatabase db;
    Connection &c = db.connection();
    // An existing row with an internal code, to check that adding structure leaves its data
    // untouched.
    c.execute(u"INSERT INTO SUN_TB_PROCEDIMENTO (CO_PROCEDIMENTO, DT_COMPETENCIA, FL_STATUS, CD_PROC_INTERNO) "
              "VALUES ('0303010037', '202004', 'T', 15)"_qs);
    // A table made by another module, without FL_STATUS.
    c.executeDefinition(u"CREATE TABLE SUN_TB_GRUPO (CO_GRUPO VARCHAR(2), DT_COMPETENCIA CHAR(6))"_qs);
    c.execute(u"INSERT INTO SUN_TB_GRUPO (CO_GRUPO, DT_COMPETENCIA) VALUES ('01', '202004')"_qs);

    SigtapArchive archive(u"202005"_qs);
    // The tb_cid layout gains NO_EXTRA and VL_EXTRA beyond the columns the table already has, so
    // both must be added as new columns. tb_nova has no table yet and must be created.
    archive.setTable(
        u"tb_cid"_qs,
        {{u"CO_CID"_qs, 4, u"VARCHAR2"_qs},
         {u"NO_CID"_qs, 30, u"VARCHAR2"_qs},
         {u"TP_SEXO"_qs, 1, u"CHAR"_qs},
         {u"NO_EXTRA"_qs, 12, u"VARCHAR2"_qs},
         {u"VL_EXTRA"_qs, 3, u"NUMBER"_qs}},
        {SigtapArchive::record({{u"A09"_qs, 4}, {u"Diarréia"_qs, 30}, {u"I"_qs, 1}, {u"nova"_qs, 12}, {u"7"_qs, 3}})});
    archive.setTable(u"tb_nova"_qs, {{u"CO_NOVA"_qs, 3, u"CHAR"_qs}, {u"DT_MES"_qs, 6, u"DATE"_qs}},
                     {SigtapArchive::record({{u"X1"_qs, 3}, {u"202005"_qs, 6}})});
    const TQXImportaTabelaUnificada::Resultado r = import(c, archive);
    // The list includes SUN_TB_REGISTRO as well as the new table.
    QCOMPARE(r.tabelasCriadas, (QStringList {u"SUN_TB_REGISTRO"_qs, u"SUN_TB_NOVA"_qs}));
    QCOMPARE(r.colunasIncluidas,
             (QStringList {u"SUN_TB_CID.NO_EXTRA"_qs, u"SUN_TB_CID.VL_EXTRA"_qs, u"SUN_TB_GRUPO.NO_GRUPO"_qs,
                           u"SUN_TB_GRUPO.FL_STATUS"_qs}));

    // Typed by the layout; nothing existing changed or dropped.
    const RowSet types = c.select(
        u"SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME) || ' ' || F.RDB$FIELD_TYPE || ' ' "
        "|| COALESCE(F.RDB$CHARACTER_LENGTH, '-') || ' ' || COALESCE(RF.RDB$NULL_FLAG, 0) "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME IN ('SUN_TB_CID', 'SUN_TB_NOVA', 'SUN_TB_GRUPO') AND RF.RDB$FIELD_NAME IN "
        "('NO_EXTRA', 'VL_EXTRA', 'CO_NOVA', 'DT_MES', 'FL_STATUS', 'CO_GRUPO') ORDER BY 1"_qs);
    QStringList described;
    for (const QVariantList &t : types.rows())
        described << t.at(0).toString();
    // Field types of the catalog: 14 CHAR, 27 DOUBLE PRECISION, 37 VARCHAR;
    // then the length and whether the column is NOT NULL.
    QCOMPARE(described,
             (QStringList {u"SUN_TB_CID.FL_STATUS 14 1 1"_qs, u"SUN_TB_CID.NO_EXTRA 37 12 0"_qs,
                           u"SUN_TB_CID.VL_EXTRA 27 - 0"_qs, u"SUN_TB_GRUPO.CO_GRUPO 37 2 0"_qs,
                           u"SUN_TB_GRUPO.FL_STATUS 14 1 1"_qs, u"SUN_TB_NOVA.CO_NOVA 14 3 0"_qs,
                           u"SUN_TB_NOVA.DT_MES 14 6 0"_qs, u"SUN_TB_NOVA.FL_STATUS 14 1 1"_qs}));
    // The added columns are filled from the new layout: "nova" is cleaned to NOVA, and "7" becomes
    // 7.0.
    QCOMPARE(c.select(u"SELECT NO_EXTRA, VL_EXTRA FROM SUN_TB_CID"_qs).rows().value(0),
             (QVariantList {u"NOVA"_qs, 7.0}));
    QCOMPARE(c.scalar(u"SELECT CD_PROC_INTERNO FROM SUN_TB_PROCEDIMENTO WHERE DT_COMPETENCIA = '202004'"_qs).toInt(),
             15);
    // The row that predates FL_STATUS comes out as F, beside the two new 202005 rows.
    QCOMPARE(competences(c, u"SUN_TB_GRUPO"_qs), (QStringList {u"202004 F 1"_qs, u"202005 T 2"_qs}));
}

void tst_UnifiedTableImport::cleansInvalidCompetencesOfItsOwnTablesOnly()
{
    TestDatabase db;
    Connection &c = db.connection();
    // "20201" and "" are not six-character months, so the import deletes them from its own table.
    // "ABCDEF" has six characters and stays, like any older month, but is marked F.
    for (const char *month : {"20201", "", "ABCDEF", "202004"})
        c.execute(u"INSERT INTO SUN_TB_PROCEDIMENTO (CO_PROCEDIMENTO, DT_COMPETENCIA) VALUES ('1', ?)"_qs,
                  {QString::fromLatin1(month)});
    // SUN_TB_ALHEIA is not described by the archive. Its rows, including invalid competences and
    // 199901 below the threshold, must stay exactly as they are, status T included.
    c.executeDefinition(u"CREATE TABLE SUN_TB_ALHEIA (DT_COMPETENCIA VARCHAR(8), FL_STATUS CHAR(1))"_qs);
    for (const char *month : {"20201", "", "199901"})
        c.execute(u"INSERT INTO SUN_TB_ALHEIA (DT_COMPETENCIA, FL_STATUS) VALUES (?, 'T')"_qs,
                  {QString::fromLatin1(month)});
    SigtapArchive archive(u"202005"_qs);
    // A new row with a blank competence is cleaned the same way.
    archive.lines(u"tb_grupo"_qs) << SigtapArchive::record({{u"05"_qs, 2}, {u"SEM MES"_qs, 20}, {u""_qs, 6}});
    import(c, archive);
    // A six-character text that is no month is no worse than a month: it stays.
    QCOMPARE(competences(c, u"SUN_TB_PROCEDIMENTO"_qs),
             (QStringList {u"202004 F 1"_qs, u"202005 T 3"_qs, u"ABCDEF F 1"_qs}));
    // The appended blank-competence row of tb_grupo is deleted after loading, so only the two
    // valid rows remain.
    QCOMPARE(competences(c, u"SUN_TB_GRUPO"_qs), (QStringList {u"202005 T 2"_qs}));
    QCOMPARE(competences(c, u"SUN_TB_ALHEIA"_qs), (QStringList {u" T 1"_qs, u"199901 T 1"_qs, u"20201 T 1"_qs}));
}

void tst_UnifiedTableImport::refusesUnsoundArchives_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("parent member")
        << u"../fora.txt"_qs
        << u"arquivo.zip: o membro \"../fora.txt\" sairia da pasta de extração; o arquivo foi recusado."_qs;
    QTest::newRow("parent member in a folder")
        << u"dados/../../fora.txt"_qs
        << u"arquivo.zip: o membro \"dados/../../fora.txt\" sairia da pasta de extração; o arquivo foi recusado."_qs;
    QTest::newRow("absolute member")
        << u"/tmp/fora.txt"_qs
        << u"arquivo.zip: o membro \"/tmp/fora.txt\" sairia da pasta de extração; o arquivo foi recusado."_qs;
    QTest::newRow("drive letter")
        << u"C:/fora.txt"_qs
        << u"arquivo.zip: o membro \"C:/fora.txt\" sairia da pasta de extração; o arquivo foi recusado."_qs;
    QTest::newRow("malformed line")
        << u"short line"_qs << u"tb_procedimento.txt, linha 2: a linha tem 19 caracteres e o layout pede 65."_qs;
    QTest::newRow("bad number")
        << u"bad number"_qs << u"tb_procedimento.txt, linha 3: o campo VL_IDADE_MAXIMA (\"06O0\") não é um número."_qs;
    QTest::newRow("no tb_registro")
        << u"no registro"_qs
        << u"O arquivo não traz o tb_registro.txt, que diz a competência da tabela; nada foi alterado."_qs;
    QTest::newRow("no competence")
        << u"blank competence"_qs
        << u"tb_registro.txt, linha 1: a competência (posições 53 a 58) não é um mês válido: \"\"."_qs;
    QTest::newRow("no layout file") << u"no table layout"_qs
                                    << u"tb_grupo.txt: falta o arquivo tb_grupo_layout.txt."_qs;
    QTest::newRow("no layout.txt") << u"no layout"_qs << u"O arquivo não traz o layout.txt; nada foi alterado."_qs;
    QTest::newRow("table name") << u"table name"_qs
                                << u"layout.txt, linha 1: nome de tabela inválido: \"tb_x where 1=1\"."_qs;
    QTest::newRow("not a zip") << u"not a zip"_qs << u"arquivo.zip: não é um arquivo zip que se possa ler."_qs;
    QTest::newRow("table nobody describes")
        << u"unknown table"_qs
        << u"tb_avulsa.txt: a tabela SUN_TB_AVULSA não existe e o layout.txt não a descreve; nada foi alterado."_qs;
}

void tst_UnifiedTableImport::refusesUnsoundArchives()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    TestDatabase db;
    Connection &c = db.connection();
    import(c, SigtapArchive(u"202004"_qs));
    const QStringList before = snapshot(c);

    SigtapArchive archive(u"202005"_qs);
    // Every crafted archive also brings a new table: it must not appear.
    archive.setTable(u"tb_nova"_qs, {{u"CO_NOVA"_qs, 3, u"CHAR"_qs}}, {SigtapArchive::record({{u"X1"_qs, 3}})});
    // Faults that contain ".txt" are member names written into the zip as they stand, each with
    // one line of text.
    if (fault.contains(u".txt"))
        archive.setMember(fault, "escrito fora\r\n");
    else if (fault == u"short line")
        archive.lines(u"tb_procedimento"_qs).insert(1, "0303010037 TRUNCADA");
    else if (fault == u"bad number")
        archive.lines(u"tb_procedimento"_qs)[2].replace("0600", "06O0");
    else if (fault == u"no registro")
        archive.removeMember(u"tb_registro.txt"_qs);
    else if (fault == u"blank competence")
        archive.lines(u"tb_registro"_qs)[0] = SigtapArchive::record({{u"01"_qs, 2}, {u"BPA"_qs, 50}, {u""_qs, 6}});
    else if (fault == u"no table layout")
        archive.removeMember(u"tb_grupo_layout.txt"_qs);
    else if (fault == u"no layout")
        archive.removeMember(u"layout.txt"_qs);
    else if (fault == u"table name")
        archive.setMember(u"layout.txt"_qs, "tb_x where 1=1\r\nColuna,Tamanho,Inicio,Fim,Tipo\r\nA,1,1,1,CHAR\r\n");
    else if (fault == u"unknown table") {
        archive.setMember(u"tb_avulsa.txt"_qs, "A\r\n");
        archive.setMember(u"tb_avulsa_layout.txt"_qs, "Coluna,Tamanho,Inicio,Fim,Tipo\r\nA,1,1,1,CHAR\r\n");
    }
    QString path = archive.write(m_files.filePath(u"arquivo.zip"_qs));
    // Replaces the written zip with a few bytes that cannot be read as one.
    if (fault == u"not a zip") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("PK\x03\x04 isto não é um zip");
    }

    try {
        TQXImportaTabelaUnificada(c).importArchive(path);
        QFAIL("the archive was accepted");
    } catch (const ImportRefused &e) {
        QCOMPARE(e.message(), message);
        QVERIFY(!e.wasCancelled());
    }
    // The snapshot must match exactly, so tb_nova was not created either. A refusal leaves no
    // structure behind, unlike a cancel.
    QCOMPARE(snapshot(c), before);
    // No member was extracted outside the extraction folder, neither in the temporary folder set
    // up by initTestCase nor in /tmp.
    QVERIFY(!QFileInfo::exists(m_tmp.filePath(u"fora.txt"_qs)));
    QVERIFY(!QFileInfo::exists(u"/tmp/fora.txt"_qs));
}

void tst_UnifiedTableImport::aCancelChangesNothing()
{
    TestDatabase db;
    Connection &c = db.connection();
    import(c, SigtapArchive(u"202004"_qs));
    const QStringList before = snapshot(c);

    SigtapArchive archive(u"202005"_qs);
    // Adds 5000 relation rows so that writing the rows spans many cancel checks. i = 7 gives the
    // code A007.
    for (int i = 0; i < 5000; ++i) {
        archive.lines(u"rl_procedimento_cid"_qs) << SigtapArchive::record(
            {{u"0303010037"_qs, 10}, {u"A%1"_qs.arg(i, 3, 10, QChar(u'0')), 4}, {u"N"_qs, 1}, {u"202005"_qs, 6}});
    }
    archive.setTable(u"tb_nova"_qs, {{u"CO_NOVA"_qs, 3, u"CHAR"_qs}}, {SigtapArchive::record({{u"X1"_qs, 3}})});
    // The user cancels while the rows are being written.
    bool writing = false;
    ImportProgress progress;
    // Once the "Gravando registros..." status has been seen, writing stays true, and every later
    // cancel check reports a cancel.
    progress.status = [&](const QString &s) { writing = writing || s == u"Gravando registros..."; };
    progress.cancelRequested = [&] { return writing; };
    try {
        import(c, archive, progress);
        QFAIL("the import was not cancelled");
    } catch (const ImportRefused &e) {
        // A cancel arrives as an ImportRefused that is marked as cancelled and carries its own
        // message.
        QVERIFY(e.wasCancelled());
        QCOMPARE(e.message(), u"Importação cancelada; nada foi alterado."_qs);
    }
    // The new table is the one trace: structure is made before the rows.
    QStringList after = snapshot(c);
    after.removeIf([](const QString &line) { return line.startsWith(u"SUN_TB_NOVA "); });
    QCOMPARE(after, before);
}

CORVALIS_TEST_GUILESS_MAIN(tst_UnifiedTableImport)
#include "tst_UnifiedTableImport.moc"
