// The report engine on small, explicit rows: what a listing prints (groups,
// totals, page numbers over pages), how values are formatted, and the files
// it writes (PDF read back with pdftotext, the workbook's rows, a bar code
// read back by a real reader).

#include "PreparedReport.h"
#include "ReportChartPainter.h"
#include "ReportDocument.h"
#include "ReportError.h"
#include "ReportPagePainter.h"
#include "ReportPdf.h"
#include "ReportSpreadsheet.h"
#include "ReportText.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "ValueFormat.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace corvalis;

namespace {

// A fixed print time keeps the rendered header text the same on every run.
const QDateTime PrintedAt(QDate(2026, 3, 15), QTime(10, 30));

// A one-section listing grouped by SETOR, with a count and a sum in each group footer, a count for
// the section and a sum for the whole report; the expected texts below follow this shape.
ReportDefinition listingDefinition()
{
    ReportDefinition d;
    d.name = QStringLiteral("RelTeste");
    d.title = QStringLiteral("Listagem de Teste");
    d.printedAt = PrintedAt;
    d.variables.insert(QStringLiteral("EMPRESA"), QStringLiteral("HOSPITAL TESTE"));
    d.variables.insert(QStringLiteral("ENDERECO"), QStringLiteral("Rua A, 1"));
    d.variables.insert(QStringLiteral("DOCUMENTOS"), QStringLiteral("CNPJ 1"));
    d.variables.insert(QStringLiteral("TIPO"), QStringLiteral("Todos os convênios"));
    d.headerLines << ReportCell::variable(QStringLiteral("TIPO"));
    ReportSection &s = d.addSection();
    // Widths 12, 40, 18 and 12; the code is padded to seven digits, the CPF masked, and the value
    // shown with two decimals, right-aligned.
    s.columns = {
        {QStringLiteral("Internação"), ReportCell::column(QStringLiteral("CD"), ValueFormat::code(7)), 12},
        {QStringLiteral("Paciente"), ReportCell::column(QStringLiteral("NOME")), 40},
        {QStringLiteral("CPF"), ReportCell::column(QStringLiteral("CPF"), ValueFormat::cpf()), 18},
        {QStringLiteral("Valor"), ReportCell::column(QStringLiteral("VALOR"), ValueFormat::decimal(2)), 12,
         ReportAlign::Right},
    };
    ReportGroup group;
    group.key = ReportCell::column(QStringLiteral("SETOR"));
    group.header = ReportCell::column(QStringLiteral("SETOR")).prefixed(QStringLiteral("Setor: "));
    group.footer << ReportCell::count().prefixed(QStringLiteral("Pacientes no setor: "))
                 << ReportCell::sum(QStringLiteral("VALOR")).prefixed(QStringLiteral("Valor do setor: "));
    s.groups << group;
    s.summary << ReportCell::count().prefixed(QStringLiteral("Total de Registros no Relatório: "));
    d.summary << ReportCell::sum(QStringLiteral("VALOR")).prefixed(QStringLiteral("Valor total: "));
    return d;
}

// Numbered rows from 1: name padded to three digits, VALOR 1000.5 times the number, and the first
// count / 2 rows (rounded down) in POSTO A, the rest in POSTO B. With 4 rows, rows 1-2 are in A
// and 3-4 in B.
ReportRows patients(int count)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= count; ++i) {
        rows << QVariantList {i, QStringLiteral("PACIENTE %1").arg(i, 3, 10, QLatin1Char('0')),
                              QStringLiteral("12345678901"), 1000.5 * i,
                              i <= count / 2 ? QStringLiteral("POSTO A") : QStringLiteral("POSTO B")};
    }
    // Names match the values by position; SETOR feeds the grouping though no printed column shows
    // it.
    return ReportRows({QStringLiteral("CD"), QStringLiteral("NOME"), QStringLiteral("CPF"), QStringLiteral("VALOR"),
                       QStringLiteral("SETOR")},
                      rows);
}

// Wraps a definition and its rows in the shared, read-only document the renderers and
// PreparedReport take.
std::shared_ptr<const ReportDocument> document(ReportDefinition d, const QList<ReportRows> &data)
{
    return std::make_shared<const ReportDocument>(std::move(d), data);
}

// Returns the program's standard output, or an empty string if it does not finish within 60
// seconds, so a hung tool fails the comparison instead of stalling the run.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Splits the text rendering at its "--- página n de m ---" markers and returns the non-empty lines
// of the given 1-based page; a page beyond the count gives an empty list.
QStringList pageLines(const QString &text, int page)
{
    const QStringList pages
        = text.split(QRegularExpression(QStringLiteral("--- página \\d+ de \\d+ ---\n")), Qt::SkipEmptyParts);
    return page <= pages.size() ? pages.at(page - 1).split(u'\n', Qt::SkipEmptyParts) : QStringList();
}

} // namespace

class tst_ReportEngine : public QObject
{
    Q_OBJECT

private slots:
    // Prepares the database environment once, before any test; the database itself is created only
    // when a test calls db().
    void initTestCase() { test::TestDatabase::prepareEnvironment(); }

    void formats_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        using K = ValueFormat::Kind;
        QTest::newRow("admission code, seven digits") << int(K::Code) << 7 << QVariant(123) << "0000123";
        // A code wider than its width is printed in full, not cut.
        QTest::newRow("code longer than the width") << int(K::Code) << 5 << QVariant(1234567) << "1234567";
        // A code that is not a number is printed as it is.
        QTest::newRow("code that is not a number") << int(K::Code) << 6 << QVariant(QStringLiteral("A12")) << "A12";
        QTest::newRow("CPF digits") << int(K::Cpf) << 0 << QVariant(QStringLiteral("12345678901")) << "123.456.789-01";
        QTest::newRow("CPF already masked")
            << int(K::Cpf) << 0 << QVariant(QStringLiteral("123.456.789-01")) << "123.456.789-01";
        // A CPF without eleven digits is printed unformatted.
        QTest::newRow("CPF incomplete is kept") << int(K::Cpf) << 0 << QVariant(QStringLiteral("1234")) << "1234";
        // Rounded to two decimals with pt_BR separators: 1234567.891 becomes 1.234.567,89.
        QTest::newRow("pt_BR thousands and decimals")
            << int(K::Decimal) << 2 << QVariant(1234567.891) << "1.234.567,89";
        QTest::newRow("pt_BR integer") << int(K::Integer) << 0 << QVariant(12500) << "12.500";
        QTest::newRow("date") << int(K::Date) << 0 << QVariant(QDate(2026, 1, 5)) << "05/01/2026";
        QTest::newRow("moment") << int(K::DateTime) << 0 << QVariant(QDateTime(QDate(2026, 1, 5), QTime(7, 3)))
                                << "05/01/2026 07:03";
        QTest::newRow("moment as date") << int(K::Date) << 0 << QVariant(QDateTime(QDate(2026, 1, 5), QTime(7, 3)))
                                        << "05/01/2026";
        QTest::newRow("missing value prints empty") << int(K::Decimal) << 2 << QVariant() << "";
        QTest::newRow("text trimmed") << int(K::Upper) << 0 << QVariant(QStringLiteral(" maria ")) << "MARIA";
    }
    void formats()
    {
        QFETCH(int, kind);
        QFETCH(int, digits);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        // Builds the format straight from kind and digit count, bypassing the named constructors.
        QCOMPARE((ValueFormat {ValueFormat::Kind(kind), digits}.apply(value)), expected);
    }

    // Groups open and close with their counts and sums, the section and
    // the report close with theirs, and every band is one line.
    void listingWithGroupsAndTotals()
    {
        // Four patients: POSTO A sums 1000.50 + 2001.00 = 3001.50, POSTO B sums 3001.50 + 4002.00
        // = 7003.50, and the report total is 10005.00.
        const QString text = ReportText::render(document(listingDefinition(), {patients(4)}));
        const QString expected = QStringLiteral(
            "--- página 1 de 1 ---\n"
            "page-header: HOSPITAL TESTE | Rua A, 1 | CNPJ 1 | Data de impressão: 15/03/2026 10:30 | Listagem de "
            "Teste | Todos os convênios\n"
            "columns: Internação | Paciente | CPF | Valor\n"
            "group-header: Setor: POSTO A\n"
            "detail: 0000001 | PACIENTE 001 | 123.456.789-01 | 1.000,50\n"
            "detail: 0000002 | PACIENTE 002 | 123.456.789-01 | 2.001,00\n"
            "group-footer: Pacientes no setor: 2\n"
            "group-footer: Valor do setor: 3.001,50\n"
            "group-header: Setor: POSTO B\n"
            "detail: 0000003 | PACIENTE 003 | 123.456.789-01 | 3.001,50\n"
            "detail: 0000004 | PACIENTE 004 | 123.456.789-01 | 4.002,00\n"
            "group-footer: Pacientes no setor: 2\n"
            "group-footer: Valor do setor: 7.003,50\n"
            "summary: Total de Registros no Relatório: 4\n"
            "report-summary: Valor total: 10.005,00\n"
            "page-footer: RelTeste | Página 1 de 1\n");
        QCOMPARE(text, expected);
    }

    // Over several pages: every page says "n de m" with the right total,
    // repeats the page header and the column header, and a group header is
    // never left alone at the foot of a page.
    void pagesNumberedAndHeadersRepeated()
    {
        // 300 rows are expected to need at least three pages.
        PreparedReport prepared(document(listingDefinition(), {patients(300)}));
        // Lays out every page first, so totalPages and the "de m" totals in the footers are final.
        prepared.layOutAll();
        const int total = prepared.totalPages();
        QVERIFY2(total >= 3, qPrintable(QString::number(total)));
        const QString text = prepared.text();
        for (int page = 1; page <= total; ++page) {
            const QStringList lines = pageLines(text, page);
            QVERIFY(lines.first().startsWith(u"page-header: HOSPITAL TESTE"));
            QCOMPARE(lines.last(), QStringLiteral("page-footer: RelTeste | Página %1 de %2").arg(page).arg(total));
            // The column header is the second line of every page, right under the page header.
            QCOMPARE(lines.at(1), QStringLiteral("columns: Internação | Paciente | CPF | Valor"));
            // The line before the page footer must not be a group header, so no group opens on a
            // page without a detail beneath it.
            QVERIFY2(!lines.at(lines.size() - 2).startsWith(u"group-header"), qPrintable(lines.join(u'\n')));
        }
        // The leading newline counts each detail line once, so no row is lost or repeated across
        // page breaks.
        QCOMPARE(text.count(QStringLiteral("\ndetail: ")), 300);
        QVERIFY(text.contains(QStringLiteral("summary: Total de Registros no Relatório: 300")));
    }

    // A long text in a wrapping column makes its row taller instead of
    // being cut: the same rows take more pages.
    void wrappingColumnGrowsItsRow()
    {
        // Lays out the same 80 long-named rows with or without wrapping the Paciente column, and
        // returns the page count.
        auto pagesWith = [](bool wrap) {
            ReportDefinition d = listingDefinition();
            d.sections[0].columns[1].wrap = wrap;
            ReportRows rows = patients(80);
            QList<QVariantList> longRows;
            for (qsizetype i = 0; i < rows.size(); ++i) {
                QVariantList row = rows.row(i);
                // A name far longer than the 40-wide column; the row number keeps each name
                // distinct.
                row[1] = QStringLiteral("NOME MUITO LONGO DE UM PACIENTE QUE NÃO CABE EM UMA SÓ LINHA DA COLUNA %1")
                             .arg(i);
                longRows << row;
            }
            PreparedReport prepared(document(d, {ReportRows(rows.columns(), longRows)}));
            prepared.layOutAll();
            return prepared.totalPages();
        };
        QVERIFY(pagesWith(true) > pagesWith(false));
    }

    // Several sections from one set of rows, each with its own filter,
    // count and the text it prints when it has no row.
    void sectionsFilteredAndEmpty()
    {
        ReportDefinition d;
        d.name = QStringLiteral("RelSecoes");
        d.title = QStringLiteral("Seções");
        d.printedAt = PrintedAt;
        // ALTA is 1 for ANA and CAIO and 0 for BIA; no row has 2, so the second section prints its
        // empty text and a count of 0.
        const ReportRows rows({QStringLiteral("NOME"), QStringLiteral("ALTA")},
                              {{QStringLiteral("ANA"), 1}, {QStringLiteral("BIA"), 0}, {QStringLiteral("CAIO"), 1}});
        for (int alta : {1, 2}) {
            ReportSection &s = d.addSection();
            s.title = alta == 1 ? QStringLiteral("Altas") : QStringLiteral("Óbitos");
            s.rows = rows;
            // Each section keeps only the rows whose ALTA equals its own number; BIA matches
            // neither.
            s.filter = [alta](const RowView &v) { return v.value(QStringLiteral("ALTA")).toInt() == alta; };
            s.columns = {{QStringLiteral("Paciente"), ReportCell::column(QStringLiteral("NOME")), 10}};
            s.summary << ReportCell::count().prefixed(QStringLiteral("Total: "));
            s.emptyText = QStringLiteral("Nenhum registro.");
        }
        // load is given the connection even though these sections carry their own rows.
        const QString text = ReportText::render(ReportDocument::load(db().connection(), d));
        QVERIFY2(text.contains(QStringLiteral("section: Altas\ncolumns: Paciente\ndetail: ANA\ndetail: CAIO\n"
                                              "summary: Total: 2\nsection: Óbitos\ncolumns: Paciente\n"
                                              "empty: Nenhum registro.\nsummary: Total: 0\n")),
                 qPrintable(text));
    }

    // Rows come from a statement with its values bound, never written
    // into the statement's text: a quote in a value is just a character.
    void rowsFromBoundStatement()
    {
        Connection &c = db().connection();
        // Two clients, only one of which matches the bound name; its apostrophe would end a
        // literal if it were written into the statement.
        c.execute(QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME) VALUES (?, ?)"),
                  {901, QStringLiteral("JOANA D'ARC")});
        c.execute(QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME) VALUES (?, ?)"),
                  {902, QStringLiteral("OUTRA")});
        ReportDefinition d;
        d.name = QStringLiteral("RelClientes");
        d.printedAt = PrintedAt;
        d.standardHeader = false;
        ReportSection &s = d.addSection();
        s.sql = QStringLiteral("SELECT REGISTRO, NOME FROM CLIENTES WHERE NOME = ? ORDER BY REGISTRO");
        s.values = {QStringLiteral("JOANA D'ARC")};
        s.columns
            = {{QStringLiteral("Código"), ReportCell::column(QStringLiteral("REGISTRO"), ValueFormat::code(6)), 10},
               {QStringLiteral("Nome"), ReportCell::column(QStringLiteral("NOME")), 30}};
        const QString text = ReportText::render(ReportDocument::load(c, d));
        // REGISTRO 901 is padded to six digits.
        QVERIFY2(text.contains(QStringLiteral("detail: 000901 | JOANA D'ARC\n")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("OUTRA")));
    }

    // Form blocks: numbered boxes, tick boxes and the bar code, one line a block.
    void formBlocks()
    {
        ReportDefinition d;
        d.name = QStringLiteral("RelForm");
        d.title = QStringLiteral("Formulário");
        d.printedAt = PrintedAt;
        d.standardFooter = false;
        ReportSection &s = d.addSection();
        s.rows = ReportRows({QStringLiteral("NOME"), QStringLiteral("SEXO")},
                            {{QStringLiteral("MARIA"), QStringLiteral("FEMININO")}});
        // A band named paciente, 20 high, whose elements render as one text line joined by " | ".
        ReportBand band(QStringLiteral("paciente"), 20);
        band.add(ReportElement::box(QRectF(0, 0, 100, 10), QStringLiteral("5 - NOME DO PACIENTE"),
                                    ReportCell::column(QStringLiteral("NOME"))));
        // Each tick box shows X from a computed cell: MASCULINO ticks Masc., FEMININO ticks Fem.,
        // so MARIA ticks only Fem.
        band.add(ReportElement::checkBox(
            QRectF(0, 12, 30, 5), QStringLiteral("Masc."), ReportCell::computed([](const RowView &v) -> QString {
                return v.text(QStringLiteral("SEXO")) == u"MASCULINO" ? u"X"_qs : QString();
            })));
        band.add(ReportElement::checkBox(QRectF(40, 12, 30, 5), QStringLiteral("Fem."),
                                         ReportCell::computed([](const RowView &v) -> QString {
                                             return v.text(QStringLiteral("SEXO")) == u"FEMININO" ? u"X"_qs : QString();
                                         })));
        band.add(ReportElement::barcode(QRectF(120, 0, 60, 12), ReportCell::text(QStringLiteral("I0000123"))));
        s.detail << band;
        // The section's own single MARIA row is passed again as the document's rows.
        const QString text = ReportText::render(document(d, {*s.rows}));
        QVERIFY2(text.contains(QStringLiteral("paciente: 5 - NOME DO PACIENTE: MARIA | ( ) Masc. | (X) Fem. | "
                                              "[código de barras I0000123]\n")),
                 qPrintable(text));
    }

    // The PDF carries the texts (page totals included) and as many pages
    // as the layout made; the file made page by page matches the one made
    // from pages kept for the preview.
    void pdfReadBack()
    {
        // Skipped rather than failed where pdftotext is missing.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QTemporaryDir dir;
        const auto doc = document(listingDefinition(), {patients(150)});
        const QString streamed = dir.filePath(QStringLiteral("a.pdf"));
        // Writes the document page by page and returns the number of pages written.
        const int pages = ReportPdf::write(doc, streamed);
        PreparedReport prepared(doc);
        prepared.layOutAll();
        QCOMPARE(pages, prepared.totalPages());
        const QString kept = dir.filePath(QStringLiteral("b.pdf"));
        // Writing from the kept pages must give the same page count as streaming.
        QCOMPARE(ReportPdf::write(prepared, kept), pages);
        for (const QString &file : {streamed, kept}) {
            const QString text
                = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
            QVERIFY(text.contains(QStringLiteral("Listagem de Teste")));
            QVERIFY(text.contains(QStringLiteral("Data de impressão: 15/03/2026 10:30")));
            QVERIFY(text.contains(QStringLiteral("Página %1 de %1").arg(pages)));
            QVERIFY(text.contains(QStringLiteral("PACIENTE 150")));
            QVERIFY(text.contains(QStringLiteral("Total de Registros no Relatório: 150")));
            // pdftotext ends each page with a form feed, so the number of form feeds equals the
            // number of pages.
            QCOMPARE(text.count(u'\f'), pages);
        }
    }

    void stoppedPdfLeavesNoFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("parado.pdf"));
        int calls = 0;
        // The progress callback returns false on its third call, which stops the write; the result
        // is 0 and no partial file remains.
        QCOMPARE(
            ReportPdf::write(document(listingDefinition(), {patients(400)}), path, [&](qreal) { return ++calls < 3; }),
            0);
        QVERIFY(!QFile::exists(path));
    }

    void unwritablePdfIsReported()
    {
        // A directory that does not exist makes the write throw ReportError instead of returning a
        // count.
        QVERIFY_THROWS_EXCEPTION(ReportError,
                                 ReportPdf::write(document(listingDefinition(), {patients(3)}),
                                                  QStringLiteral("/nao/existe/relatorio.pdf")));
    }

    // The workbook opens as a valid .xlsx with a caption row and one row
    // per detail row, values typed.
    void spreadsheetRows()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
            QSKIP("python3 is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lista.xlsx"));
        // The return value is the number of detail rows written: 25.
        QCOMPARE(ReportSpreadsheet::write(*document(listingDefinition(), {patients(25)}), path), qsizetype(25));
        // The script checks the zip, counts the row elements and reads cell D2 and the shared
        // strings. It expects 26 rows (caption plus 25) and D2 holding 1000.5 with no t=
        // attribute, so a number. It also expects the name and the padded code as shared text.
        const QString script = QStringLiteral(
            "import re,sys,zipfile\n"
            "z=zipfile.ZipFile(sys.argv[1])\n"
            "assert z.testzip() is None\n"
            "x=z.read('xl/worksheets/sheet1.xml').decode()\n"
            "rows=re.findall(r'<row ',x)\n"
            "m=re.search(r'<c r=\"D2\"([^>]*)><v>([^<]+)</v>',x)\n"
            "s=z.read('xl/sharedStrings.xml').decode()\n"
            "print(len(rows), 't=' not in m.group(1), m.group(2), 'PACIENTE 025' in s, '0000025' in s)\n");
        const QString out = run(QStringLiteral("python3"), {QStringLiteral("-c"), script, path}).trimmed();
        QCOMPARE(out, QStringLiteral("26 True 1000.5 True True"));
    }

    // A real reader decodes the drawn bar code.
    void barcodeDecodes()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            QSKIP("zbarimg is not installed");
        ReportPage page;
        PageItem item;
        item.kind = PageItem::Kind::Barcode;
        item.rect = QRectF(10, 10, 60, 15);
        item.text = QStringLiteral("I0000123");
        page.items << item;
        // 300 dots per inch in dots per millimetre (25.4 mm to the inch), so millimetre page units
        // land on a 300 dpi image of 100 by 40 mm.
        const qreal dotsPerMm = 300 / 25.4;
        QImage image(int(100 * dotsPerMm), int(40 * dotsPerMm), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        ReportPagePainter::paint(painter, page, 1, 1, dotsPerMm);
        painter.end();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("codigo.png"));
        QVERIFY(image.save(file));
        // --raw and -q make zbarimg print only the decoded text.
        QCOMPARE(run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file}).trimmed(),
                 QStringLiteral("I0000123"));
    }

    // Charts are drawn in their place: bars of the first colour, pie
    // slices of each, and the text rendering lists their values.
    void chartsDrawn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("bars") << int(ReportChart::Kind::HorizontalBars);
        QTest::newRow("pie") << int(ReportChart::Kind::Pie);
    }
    void chartsDrawn()
    {
        QFETCH(int, kind);
        ReportChart chart;
        chart.kind = ReportChart::Kind(kind);
        chart.title = QStringLiteral("Internações");
        // SUS 30 against Particular 10 makes the first colour's share three times the second's,
        // which the check below tests as more than twice.
        chart.points = {{QStringLiteral("SUS"), 30}, {QStringLiteral("Particular"), 10}};
        QCOMPARE(chart.describe(),
                 QStringLiteral("[gráfico de %1 Internações: SUS=30; Particular=10]")
                     .arg(kind == int(ReportChart::Kind::Pie) ? u"pizza"_qs : u"barras"_qs));
        QImage image(800, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        ReportChartPainter::paint(painter, chart, QRectF(0, 0, 800, 400), 4);
        painter.end();
        int first = 0;
        int second = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Counts exact matches of the two series colours; blended edge pixels match
                // neither.
                first += pixel == ReportChartPainter::color(0).rgb();
                second += pixel == ReportChartPainter::color(1).rgb();
            }
        }
        QVERIFY2(first > 2 * second && second > 0, qPrintable(QStringLiteral("%1 %2").arg(first).arg(second)));
    }

    // A chart in a report's summary reaches the PDF: the page turned into a
    // picture (pdftoppm) holds the chart's colours.
    void chartInPdfPicture()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm is not installed");
        ReportDefinition d = listingDefinition();
        // Groups are removed, leaving the chart band after the section as the only addition.
        d.sections[0].groups.clear();
        ReportBand chart(QStringLiteral("gráfico"), 70);
        // Counts rows per SETOR; patients(6) gives 3 POSTO A then 3 POSTO B, so the pie has two
        // equal slices.
        chart.add(ReportElement::chartOf(QRectF(0, 0, 190, 70), [](const RowView &v) {
            ReportChart c;
            c.kind = ReportChart::Kind::Pie;
            c.title = QStringLiteral("Pacientes por setor");
            for (qsizetype i = 0; i < v.rows()->size(); ++i) {
                const QString sector = v.rows()->value(i, QStringLiteral("SETOR")).toString();
                // A new point starts only when the sector changes, so each sector gets one point
                // only while the rows come ordered by sector.
                if (c.points.isEmpty() || c.points.last().first != sector)
                    c.points.append({sector, 0});
                c.points.last().second += 1;
            }
            return c;
        }));
        d.sections[0].after << chart;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("grafico.pdf"));
        const auto doc = document(d, {patients(6)});
        QVERIFY(ReportText::render(doc).contains(
            QStringLiteral("gráfico: [gráfico de pizza Pacientes por setor: POSTO A=3; POSTO B=3]")));
        ReportPdf::write(doc, pdf);
        // Renders the page at 50 dpi as a single PNG named pagina.png in the temporary directory.
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
             dir.filePath(QStringLiteral("pagina"))});
        const QImage image(dir.filePath(QStringLiteral("pagina.png")));
        QVERIFY(!image.isNull());
        int first = 0;
        int second = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // A summed channel distance under 30 counts a pixel as the colour, allowing small
                // colour differences after the PDF is turned into a picture.
                auto near = [&c](const QColor &o) {
                    return std::abs(c.red() - o.red()) + std::abs(c.green() - o.green()) + std::abs(c.blue() - o.blue())
                        < 30;
                };
                first += near(ReportChartPainter::color(0));
                second += near(ReportChartPainter::color(1));
            }
        }
        // The two slices are equal, so each colour must cover more than 200 pixels.
        QVERIFY2(first > 200 && second > 200, qPrintable(QStringLiteral("%1 %2").arg(first).arg(second)));
    }

private:
    // Creates the test database on first use, so tests that never call db() do not create one.
    test::TestDatabase &db()
    {
        if (!m_db)
            m_db = std::make_unique<test::TestDatabase>();
        return *m_db;
    }
    std::unique_ptr<test::TestDatabase> m_db;
};

CORVALIS_TEST_MAIN(tst_ReportEngine)
#include "tst_ReportEngine.moc"
