// The yearly admission book over months of generated history on the demo
// hospital, written to PDF as it is printed and read back with pdftotext:
// every page numbered "Página n de N" with N the real number of pages, and
// the closing term stating that number; and the book as a spreadsheet,
// one row per admission of the year.

#include "AdmissionBookReport.h"
#include "HistoryGenerator.h"
#include "ReportPdf.h"
#include "ReportSpreadsheet.h"
#include "ReportTestSupport.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include "db/Connection.h"
#include "db/RowSet.h"

#include <QProcess>

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// The first months of a year that has ended.
const int Year = 2025;
const QDateTime HistoryEnd(QDate(Year, 3, 1), QTime(0, 0));
const double HistoryYears = 2.0 / 12;

QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(120000))
        qFatal("%s did not finish", qPrintable(program));
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class tst_AdmissionBookPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Kind::Demo);
        m_summary = HistoryGenerator(m_db->mainTarget()).generate(HistoryYears, HistoryEnd, 0.8, 16);
        QVERIFY(m_summary.admissions > 0);
        Connection &c = m_db->connection();
        m_admissions = c.scalar(u"SELECT COUNT(*) FROM PP_INT_LIVRAO_DETALHE(?)"_qs, {Year}).toInt();
        QVERIFY(m_admissions > 0);
        ReportContext context
            = ReportContext::of(c, 1, u"admin"_qs, true, QDateTime(QDate(Year + 1, 1, 5), QTime(9, 0)));
        ReportValues values;
        values.set(u"ANO"_qs, QString::number(Year));
        m_document = ReportDocument::load(c, AdmissionBookReport().build(values, context));
    }
    void cleanupTestCase()
    {
        m_document.reset();
        m_db.reset();
    }

    void pagesNumberedToTheLast()
    {
        if (QStandardPaths::findExecutable(u"pdftotext"_qs).isEmpty())
            QSKIP("pdftotext is not installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"livro.pdf"_qs);
        const int written = ReportPdf::write(m_document, pdf);
        // pdftotext ends every page with a form feed.
        QStringList pages = run(u"pdftotext"_qs, {u"-layout"_qs, pdf, u"-"_qs}).split(u'\f');
        if (pages.last().trimmed().isEmpty())
            pages.removeLast();
        const int n = int(pages.size());
        QCOMPARE(n, written);
        QVERIFY2(n >= 24, qPrintable(u"%1 pages for %2 admissions"_qs.arg(n).arg(m_admissions)));
        for (int i = 0; i < n; ++i) {
            const QString page = pages.at(i).simplified();
            QVERIFY2(page.contains(u"Página %1 de %2"_qs.arg(i + 1).arg(n)),
                     qPrintable(u"page %1:\n"_qs.arg(i + 1) + page.left(2000)));
        }
        const QString last = pages.last().simplified();
        QVERIFY2(last.contains(u"TERMO DE ENCERRAMENTO"_qs), qPrintable(last));
        QVERIFY2(last.contains(u"Este livro contém %1 folhas numeradas"_qs.arg(n)), qPrintable(last));
        QVERIFY(pages.first().simplified().contains(u"TERMO DE ABERTURA"_qs));

        // The legends are printed side by side: on the printed page the first
        // two physicians, specialties and discharge types share a line.
        const struct
        {
            const char16_t *title;
            const char16_t *names;
        } legends[] = {
            {u"LEGENDA DE MÉDICOS", u"SELECT FIRST 2 MEDICO FROM MEDICOS ORDER BY COD"},
            {u"LEGENDA DE ESPECIALIDADES",
             u"SELECT FIRST 2 NM_ESPECIALIDADE FROM GLO_ESPECIALIDADES ORDER BY CD_ESPECIALIDADE"},
            {u"LEGENDA DE ALTAS",
             u"SELECT FIRST 2 NM_TIPO_ALTA FROM INT_TIPO_ALTA WHERE CD_TIPO_ALTA <> 9999 ORDER BY CD_TIPO_ALTA"},
        };
        for (const auto &legend : legends) {
            const QString title = QStringView(legend.title).toString();
            const RowSet names = m_db->connection().select(QStringView(legend.names).toString());
            QCOMPARE(names.size(), 2);
            const auto page
                = std::find_if(pages.cbegin(), pages.cend(), [&](const QString &p) { return p.contains(title); });
            QVERIFY2(page != pages.cend(), qPrintable(title));
            const QRegularExpression sameLine(
                u"^.*"_qs + QRegularExpression::escape(names.value(0, 0).toString().trimmed()) + u"\\s{2,}.*"_qs
                    + QRegularExpression::escape(names.value(1, 0).toString().trimmed()),
                QRegularExpression::MultilineOption);
            QVERIFY2(sameLine.match(*page).hasMatch(), qPrintable(title + u'\n' + page->left(3000)));
        }
    }

    // The spreadsheet export: the admissions' sheet has a caption row and one
    // row per admission of the year, the first of them with its values.
    void spreadsheetOfTheBook()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"livro.xlsx"_qs);
        ReportSpreadsheet::write(*m_document, path);
        const QStringList rows = spreadsheetRows(path);
        if (rows.isEmpty() && QStandardPaths::findExecutable(u"python3"_qs).isEmpty())
            QSKIP("python3 is not installed");
        const QStringList captions = rows.filter(QRegularExpression(u"^[^:]*: Intern\\. \\| Pront\\. \\| Cliente"_qs));
        QCOMPARE(captions.size(), 1);
        const QString sheet = captions.at(0).section(u':', 0, 0) + u": "_qs;
        QCOMPARE(rows.filter(QRegularExpression(u"^"_qs + QRegularExpression::escape(sheet))).size(), m_admissions + 1);

        const RowSet first = m_db->connection().select(
            u"SELECT FIRST 1 CD_INTERNAMENTO, CD_PACIENTE, NM_PACIENTE FROM PP_INT_LIVRAO_DETALHE(?) "
            "ORDER BY DT_INTERNAMENTO, CD_INTERNAMENTO"_qs,
            {Year});
        QCOMPARE(first.size(), 1);
        const QString line = sheet + first.value(0, u"CD_INTERNAMENTO"_qs).toString() + u" | "_qs;
        const QStringList found = rows.filter(line);
        QCOMPARE(found.size(), 1);
        QVERIFY2(found.at(0).contains(first.value(0, u"NM_PACIENTE"_qs).toString().trimmed()), qPrintable(found.at(0)));
        // The legends have sheets of their own.
        QVERIFY(!rows.filter(QRegularExpression(u"^LEGENDA DE MÉDICOS: "_qs)).isEmpty());
    }

private:
    std::unique_ptr<TestDatabase> m_db;
    HistoryGenerator::Summary m_summary;
    std::shared_ptr<const ReportDocument> m_document;
    int m_admissions = 0;
};

CORVALIS_TEST_MAIN(tst_AdmissionBookPages)
#include "tst_AdmissionBookPages.moc"
