// The pieces of the unified-table import that read files: text clean-up,
// code page, competences, layouts, fixed-width records, member names.

#include "AnsiText.h"
#include "FixedWidthFile.h"
#include "ImportRefused.h"
#include "LayoutReader.h"
#include "SigtapArchive.h"
#include "SigtapCompetence.h"
#include "TestMain.h"
#include "TextCleanup.h"
#include "ZipExtraction.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Writes bytes to name inside dir and returns the full path. A failed open stops the whole test
// run through qFatal instead of failing one case. The QFile closes when it goes out of scope, so
// the bytes are on disk before the caller uses the path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(name));
    f.write(bytes);
    return f.fileName();
}

// Runs step and returns the message of the ImportRefused it throws. An empty string means the step
// finished without a refusal. Exceptions of any other type pass on to QtTest.
QString refusal(const std::function<void()> &step)
{
    try {
        step();
    } catch (const ImportRefused &e) {
        return e.message();
    }
    return {};
}

// Positions are 1-based and inclusive, as in the layout files' Coluna,Tamanho,Inicio,Fim,Tipo
// order, so a record is 4 + 12 + 1 + 4 = 21 characters wide. The NUMBER column comes last, which
// the record tests use for parsing and nulls.
TableLayout cidLayout()
{
    TableLayout l;
    l.name = u"tb_cid"_qs;
    l.columns = {{u"CO_CID"_qs, 4, 1, 4, u"VARCHAR2"_qs},
                 {u"NO_CID"_qs, 12, 5, 16, u"VARCHAR2"_qs},
                 {u"TP_SEXO"_qs, 1, 17, 17, u"CHAR"_qs},
                 {u"VL_CAMPOS"_qs, 4, 18, 21, u"NUMBER"_qs}};
    return l;
}

} // namespace

// Each _data slot supplies the rows for the slot of the same name without the suffix.
class tst_UnifiedTableFiles : public QObject
{
    Q_OBJECT
private slots:
    void unifiedTableText_data();
    void unifiedTableText();
    void accentsOnlyKeepEverythingElse();
    void fieldsFromTheFileBytes_data();
    void fieldsFromTheFileBytes();
    void windowsCodePage();
    void competences_data();
    void competences();
    void competenceOfTheRegistro_data();
    void competenceOfTheRegistro();
    void memberNames_data();
    void memberNames();
    void layoutBlocks();
    void layoutRefusals_data();
    void layoutRefusals();
    void records();
    void recordRefusals_data();
    void recordRefusals();
    void tussNamesAreCut();
};

// The stored form is upper case, with accented Latin letters reduced to their base letter. The
// apostrophe and the listed signs vanish without leaving a blank, while blanks already between
// words stay. That is why "D'ÁGUA ~^`´ Nº 3ª" keeps two blanks between DAGUA and N. Letters and
// signs with no base letter, such as Æ, Ø and ×, pass through unchanged.
void tst_UnifiedTableFiles::unifiedTableText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    QTest::newRow("accents") << u"àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ"_qs << u"AAEOUAOAEIOUCUAAEOUAOAEIOUCU"_qs;
    QTest::newRow("other Latin letters") << u"ÄÅÈËÌÏÑÒÖÙÝÿŸäåèëìïñòöùý"_qs << u"AAEEIINOOUYYYAAEEIINOOUY"_qs;
    QTest::newRow("apostrophe and signs dropped") << u"D'ÁGUA ~^`´ Nº 3ª"_qs << u"DAGUA  N 3"_qs;
    QTest::newRow("letters without a base kept") << u"Æ Ø ×"_qs << u"Æ Ø ×"_qs;
    QTest::newRow("upper-cased") << u"cólera devida a vibrio"_qs << u"COLERA DEVIDA A VIBRIO"_qs;
}

void tst_UnifiedTableFiles::unifiedTableText()
{
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QCOMPARE(TextCleanup::unifiedTableField(field), stored);
}

void tst_UnifiedTableFiles::accentsOnlyKeepEverythingElse()
{
    // Unlike unifiedTableField, withoutAccents only removes accents: case, the apostrophe, the
    // comma and º all stay.
    QCOMPARE(TextCleanup::withoutAccents(u"D'Ávila, São João º"_qs), u"D'Avila, Sao Joao º"_qs);
}

// Each row is a raw field as it sits in a record. The expected value is trimmed, so padding and a
// blank left at an end by a dropped sign disappear, while blanks inside remain. An all-blank field
// becomes an empty string.
void tst_UnifiedTableFiles::fieldsFromTheFileBytes_data()
{
    QTest::addColumn<QByteArray>("field"); // as in the file, code page 1252
    QTest::addColumn<QString>("stored");
    QTest::newRow("padded") << QByteArray("  C\xf3lera  ") << u"COLERA"_qs;
    QTest::newRow("dropped sign at an end leaves no blank") << QByteArray("'Nome' \xba") << u"NOME"_qs;
    QTest::newRow("dropped sign inside keeps the blanks") << QByteArray("N\xba 1") << u"N 1"_qs;
    // The literal is split because a hex escape takes every following hex digit, and 'e' is one;
    // written together, the escape would swallow the 'e'. This row also shows the cleaned text can
    // be longer than the field, one byte giving SS.
    QTest::newRow("sharp s grows") << QByteArray("stra\xdf"
                                                 "e")
                                   << u"STRASSE"_qs;
    // A sign with no base letter survives the byte path too, not only the QString path.
    QTest::newRow("euro sign kept") << QByteArray("\x80 10") << u"€ 10"_qs;
    QTest::newRow("only blanks") << QByteArray("    ") << QString();
}

// Both routes must agree: cleaning straight from the file bytes, and decoding the code page first
// and cleaning the QString. The second result is trimmed so both compare against the same trimmed
// expectation.
void tst_UnifiedTableFiles::fieldsFromTheFileBytes()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, stored);
    QCOMPARE(QString::fromUtf8(TextCleanup::unifiedTableFieldUtf8(field)), stored);
    QCOMPARE(TextCleanup::unifiedTableField(AnsiText::decode(field)).trimmed(), stored);
}

void tst_UnifiedTableFiles::windowsCodePage()
{
    // The decode follows the Windows-1252 mapping, where bytes 0x80 to 0x9F are printable
    // characters rather than the control codes they are in Latin-1.
    QCOMPARE(AnsiText::decode(QByteArray("\x80 \xe7\xe3o \x9f \x93x\x94")), u"€ ção Ÿ “x”"_qs);
}

// threshold is the oldest competence kept, six months before the given one, and it crosses year
// boundaries. Worked examples: 202005 gives 201911, and 202101 gives 202007.
void tst_UnifiedTableFiles::competences_data()
{
    QTest::addColumn<QString>("competence");
    QTest::addColumn<QString>("oldestKept");
    QTest::newRow("May keeps from November before") << u"202005"_qs << u"201911"_qs;
    QTest::newRow("December keeps from June") << u"202012"_qs << u"202006"_qs;
    QTest::newRow("June keeps from December before") << u"202106"_qs << u"202012"_qs;
    QTest::newRow("January") << u"202101"_qs << u"202007"_qs;
}

void tst_UnifiedTableFiles::competences()
{
    QFETCH(QString, competence);
    QFETCH(QString, oldestKept);
    // Each row must first pass isValid, so only well-formed months reach threshold.
    QVERIFY(SigtapCompetence::isValid(competence));
    QCOMPARE(SigtapCompetence::threshold(competence), oldestKept);
}

void tst_UnifiedTableFiles::competenceOfTheRegistro_data()
{
    QTest::addColumn<QByteArray>("firstLine");
    QTest::addColumn<QString>("competence"); // empty: refused
    // record lays out (text, width) pairs into a fixed-width line. After the 2-character code and
    // the 50-character name, the competence occupies positions 53 to 58.
    QTest::newRow("real layout") << SigtapArchive::record(
        {{u"01"_qs, 2}, {u"BPA (Consolidado)"_qs, 50}, {u"202012"_qs, 6}})
                                 << u"202012"_qs;
    // An accented character in the name must not shift where the competence is read.
    QTest::newRow("accent before the competence")
        << SigtapArchive::record({{u"05"_qs, 2}, {u"AIH (Proc. Secundário)"_qs, 50}, {u"202101"_qs, 6}})
        << u"202101"_qs;
    // A month of 13, a blank competence, and a line too short to reach position 58 are all
    // refused.
    QTest::newRow("month 13") << SigtapArchive::record({{u"01"_qs, 2}, {u"X"_qs, 50}, {u"202013"_qs, 6}}) << QString();
    QTest::newRow("blank") << SigtapArchive::record({{u"01"_qs, 2}, {u"X"_qs, 50}, {u""_qs, 6}}) << QString();
    QTest::newRow("short line") << QByteArray("01BPA") << QString();
}

void tst_UnifiedTableFiles::competenceOfTheRegistro()
{
    QFETCH(QByteArray, firstLine);
    QFETCH(QString, competence);
    QTemporaryDir dir;
    const QString path = writeFile(dir, u"tb_registro.txt"_qs, firstLine + "\r\nsegunda\r\n");
    if (competence.isEmpty()) {
        QVERIFY(refusal([&] {
                    SigtapCompetence::fromRegistry(path, u"tb_registro.txt"_qs);
                }).startsWith(u"tb_registro.txt, linha 1: a competência"));
    } else {
        QCOMPARE(SigtapCompetence::fromRegistry(path, u"tb_registro.txt"_qs), competence);
    }
}

// A name counts as safe only if it stays inside the extraction folder. ".." is refused as a whole
// path component, after either / or \, but not as part of a file name. A leading / or \, a drive
// letter prefix, and an empty name are all refused.
void tst_UnifiedTableFiles::memberNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << u"tb_cid.txt"_qs << true;
    QTest::newRow("in a folder") << u"dados/tb_cid.txt"_qs << true;
    QTest::newRow("dots in a name") << u"tb..cid.txt"_qs << true;
    QTest::newRow("parent") << u"../tb_cid.txt"_qs << false;
    QTest::newRow("parent inside") << u"dados/../../tb_cid.txt"_qs << false;
    QTest::newRow("parent with backslashes") << u"..\\tb_cid.txt"_qs << false;
    QTest::newRow("absolute") << u"/etc/tb_cid.txt"_qs << false;
    QTest::newRow("absolute with backslash") << u"\\tb_cid.txt"_qs << false;
    QTest::newRow("drive letter") << u"C:tb_cid.txt"_qs << false;
    QTest::newRow("empty") << QString() << false;
}

void tst_UnifiedTableFiles::memberNames()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(ZipExtraction::isSafeMemberName(name), safe);
}

// A table name line starts each block and is followed by the header row. A blank line ends the
// block. The expected table name is SUN_ plus the upper-cased name, and column names are
// upper-cased too (vl_a reads back as VL_A).
void tst_UnifiedTableFiles::layoutBlocks()
{
    QTemporaryDir dir;
    // The last block ends with the file, without a blank line.
    const QString path = writeFile(dir, u"layout.txt"_qs,
                                   "tb_grupo\r\nColuna,Tamanho,Inicio,Fim,Tipo\r\nCO_GRUPO,2,1,2,VARCHAR2\r\n"
                                   "NO_GRUPO,100,3,102,VARCHAR2\r\nDT_COMPETENCIA,6,103,108,CHAR\r\n\r\n"
                                   "rl_x\r\nColuna,Tamanho,Inicio,Fim,Tipo\r\nvl_a,4,1,4,NUMBER\r\nDT_MES,6,5,10,DATE");
    const QList<TableLayout> blocks = LayoutReader::readBlocks(path, u"layout.txt"_qs);
    QCOMPARE(blocks.size(), 2);
    QCOMPARE(blocks.at(0).tableName(), u"SUN_TB_GRUPO"_qs);
    // 108 is the end position of DT_COMPETENCIA, the last column of the block.
    QCOMPARE(blocks.at(0).width(), 108);
    // hasCompetence depends on a DT_COMPETENCIA column: tb_grupo has one, and rl_x, whose date
    // column is DT_MES, does not.
    QVERIFY(blocks.at(0).hasCompetence());
    QCOMPARE(blocks.at(0).columns.at(1).sqlType(), u"VARCHAR(100)"_qs);
    QCOMPARE(blocks.at(0).columns.at(2).sqlType(), u"CHAR(6)"_qs);
    QCOMPARE(blocks.at(1).tableName(), u"SUN_RL_X"_qs);
    QCOMPARE(blocks.at(1).columns.at(0).name, u"VL_A"_qs);
    // The expected type mapping is VARCHAR2(n) to VARCHAR(n), CHAR(n) and DATE of size n to
    // CHAR(n), and NUMBER to DOUBLE PRECISION whatever its size.
    QCOMPARE(blocks.at(1).columns.at(0).sqlType(), u"DOUBLE PRECISION"_qs);
    QCOMPARE(blocks.at(1).columns.at(1).sqlType(), u"CHAR(6)"_qs);
    QVERIFY(!blocks.at(1).hasCompetence());
}

// Messages name the file and a 1-based line number that counts the table name and header lines.
void tst_UnifiedTableFiles::layoutRefusals_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<QString>("message");
    const QByteArray head = "tb_x\r\nColuna,Tamanho,Inicio,Fim,Tipo\r\n";
    QTest::newRow("table name with SQL")
        << QByteArray("tb_x; DROP TABLE CLIENTES\r\nA,1,1,1,CHAR\r\n")
        << u"layout.txt, linha 1: nome de tabela inválido: \"tb_x; DROP TABLE CLIENTES\"."_qs;
    // The comma inside the name splits the line into six fields, so it is refused for its field
    // count before any name check.
    QTest::newRow("column name with SQL")
        << head + "A INTEGER, B,1,1,1,CHAR\r\n"
        << u"layout.txt, linha 3: a coluna deveria ter 5 campos (Coluna,Tamanho,Inicio,Fim,Tipo)."_qs;
    QTest::newRow("column name with a quote") << head + "A\"B,1,1,1,CHAR\r\n"
                                              << u"layout.txt, linha 3: nome de coluna inválido: \"A\"B\"."_qs;
    // The size is "1O" with a letter O, which must fail as a number.
    QTest::newRow("size not a number") << head + "CO_X,1O,1,10,VARCHAR2\r\n"
                                       << u"layout.txt, linha 3: o tamanho da coluna CO_X não é um número: \"1O\"."_qs;
    QTest::newRow("position not a number") << head + "CO_X,10,um,10,VARCHAR2\r\n"
                                           << u"layout.txt, linha 3: as posições da coluna CO_X não são números."_qs;
    QTest::newRow("column twice") << head + "CO_X,1,1,1,CHAR\r\nco_x,1,2,2,CHAR\r\n"
                                  << u"layout.txt, linha 4: a coluna CO_X aparece mais de uma vez."_qs;
    QTest::newRow("column outside a block")
        << QByteArray("CO_X,1,1,1,CHAR\r\n") << u"layout.txt, linha 1: coluna fora do bloco de uma tabela."_qs;
}

void tst_UnifiedTableFiles::layoutRefusals()
{
    QFETCH(QByteArray, layout);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = writeFile(dir, u"layout.txt"_qs, layout);
    // The whole message must match, not just its start.
    QCOMPARE(refusal([&] { LayoutReader::readBlocks(path, u"layout.txt"_qs); }), message);
}

// values receives one entry per layout column. Text columns come back as UTF-8 byte arrays, and
// the NUMBER column as a double ("0012" gives 12.0) or as null when blank. next returns false at
// the end, and the trailing empty line yields no record.
void tst_UnifiedTableFiles::records()
{
    QTemporaryDir dir;
    // An apostrophe and "º" inside a name go, and the fields after it keep
    // their places; a blank number is null; a blank last line is no record.
    const QString path = writeFile(
        dir, u"tb_cid.txt"_qs,
        SigtapArchive::record({{u"A09"_qs, 4}, {u"D'água nº 2"_qs, 12}, {u"I"_qs, 1}, {u"0012"_qs, 4}}) + "\r\n"
            + SigtapArchive::record({{u"N40"_qs, 4}, {u"Próstata"_qs, 12}, {u"M"_qs, 1}, {u""_qs, 4}}) + "\r\n\r\n");
    FixedWidthFile file(path, u"tb_cid.txt"_qs, cidLayout());
    QVariantList values;
    // Decodes the three text columns of the current record for comparison.
    auto texts = [&values] {
        QStringList out;
        for (int i = 0; i < 3; ++i)
            out << QString::fromUtf8(values.at(i).toByteArray());
        return out;
    };
    QVERIFY(file.next(values));
    QCOMPARE(texts(), (QStringList {u"A09"_qs, u"DAGUA N 2"_qs, u"I"_qs}));
    QCOMPARE(values.at(3), QVariant(12.0));
    QVERIFY(file.next(values));
    QCOMPARE(texts(), (QStringList {u"N40"_qs, u"PROSTATA"_qs, u"M"_qs}));
    QVERIFY(values.at(3).isNull());
    QVERIFY(!file.next(values));
}

// The line length is checked against the layout width of 21. "N40 PROSTATA" has 12 characters, and
// widening the last field to 5 makes the long row 22. A numeric field with any letter or sign is
// refused, and the message quotes it as read.
void tst_UnifiedTableFiles::recordRefusals_data()
{
    QTest::addColumn<QByteArray>("secondLine");
    QTest::addColumn<QString>("message");
    QTest::newRow("short") << QByteArray("N40 PROSTATA")
                           << u"tb_cid.txt, linha 2: a linha tem 12 caracteres e o layout pede 21."_qs;
    QTest::newRow("long") << SigtapArchive::record({{u"N40"_qs, 4}, {u"X"_qs, 12}, {u"M"_qs, 1}, {u"0012"_qs, 5}})
                          << u"tb_cid.txt, linha 2: a linha tem 22 caracteres e o layout pede 21."_qs;
    QTest::newRow("letter in a number") << SigtapArchive::record(
        {{u"N40"_qs, 4}, {u"X"_qs, 12}, {u"M"_qs, 1}, {u"12a4"_qs, 4}})
                                        << u"tb_cid.txt, linha 2: o campo VL_CAMPOS (\"12a4\") não é um número."_qs;
    QTest::newRow("SQL in a number") << SigtapArchive::record(
        {{u"N40"_qs, 4}, {u"X"_qs, 12}, {u"M"_qs, 1}, {u"1)--"_qs, 4}})
                                     << u"tb_cid.txt, linha 2: o campo VL_CAMPOS (\"1)--\") não é um número."_qs;
}

void tst_UnifiedTableFiles::recordRefusals()
{
    QFETCH(QByteArray, secondLine);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = writeFile(dir, u"tb_cid.txt"_qs,
                                   SigtapArchive::record({{u"A09"_qs, 4}, {u"X"_qs, 12}, {u"I"_qs, 1}, {u"0012"_qs, 4}})
                                       + "\r\n" + secondLine + "\r\n");
    FixedWidthFile file(path, u"tb_cid.txt"_qs, cidLayout());
    QVariantList values;
    QVERIFY(file.next(values));
    QCOMPARE(refusal([&] { file.next(values); }), message);
}

// For this tb_tuss layout the name field is 450 wide, but a 150-character name is stored as its
// first 149 characters.
void tst_UnifiedTableFiles::tussNamesAreCut()
{
    TableLayout tuss;
    tuss.name = u"tb_tuss"_qs;
    tuss.columns = {{u"CO_TUSS"_qs, 10, 1, 10, u"VARCHAR2"_qs}, {u"NO_TUSS"_qs, 450, 11, 460, u"VARCHAR2"_qs}};
    QTemporaryDir dir;
    // 148 A's then "BC": a correct cut keeps the B and drops the C.
    const QString name = QString(148, u'A') + u"BC";
    const QString path
        = writeFile(dir, u"tb_tuss.txt"_qs, SigtapArchive::record({{u"1"_qs, 10}, {name, 450}}) + "\r\n");
    FixedWidthFile file(path, u"tb_tuss.txt"_qs, tuss);
    QVariantList values;
    QVERIFY(file.next(values));
    QCOMPARE(QString::fromUtf8(values.at(1).toByteArray()), name.left(149));
}

CORVALIS_TEST_GUILESS_MAIN(tst_UnifiedTableFiles)
#include "tst_UnifiedTableFiles.moc"
