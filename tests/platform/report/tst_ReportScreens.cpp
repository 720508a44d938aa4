// The report screen pattern, the printed-form base and the preview window,
// on a small report of the test: what the clerk sees when a check refuses,
// when the report is previewed or printed, when the database fails, and
// while a long report is still being laid out.

#include "DialogRecorder.h"
#include "PreparedReport.h"
#include "ReportDocument.h"
#include "ReportOutputRecorder.h"
#include "ReportPreviewWindow.h"
#include "ReportRadioGroup.h"
#include "ReportSelectionFilter.h"
#include "ReportType.h"
#include "TestMain.h"
#include "TestSession.h"
#include "TfrmModeloRelatorio.h"
#include "TfrmModeloRelatorioImpressos.h"
#include "data/LookupDefinition.h"
#include "db/TFrmConecta.h"
#include "services/Session.h"
#include "ui/controls/TFrameRegistrosSelecionados.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Patients registered up to a day, optionally of chosen codes.
class PatientsReport : public ReportType
{
public:
    // previewAndPrint expects the output to be named "RelPacientesTeste", which is this screen
    // class name without its "Tfrm" prefix.
    QString screenClass() const override { return QStringLiteral("TfrmRelPacientesTeste"); }
    QString title() const override { return QStringLiteral("Pacientes de Teste"); }
    // Three parameters with their defaults: DT_INICIAL starts as today in dd/MM/yyyy, CLIENTES
    // starts empty (no codes, so build reads every patient), and CD_INTERNAMENTO starts as "0",
    // which build copies into the header line.
    QList<ReportParameter> parameters(const ReportContext &context) const override
    {
        return {{QStringLiteral("DT_INICIAL"), {}, context.now.date().toString(QStringLiteral("dd/MM/yyyy"))},
                {QStringLiteral("CLIENTES"), {}, {}},
                {QStringLiteral("CD_INTERNAMENTO"), {}, QStringLiteral("0")}};
    }
    // Only the first refusal is returned. Validity is checked before the future-date test because
    // an invalid QDate must not reach the comparison. For example, "31/02/2025" gives the warning
    // titled "Dados inválidos!", while a date three days ahead gives the information refusal that
    // resets the field.
    std::optional<ReportRefusal> validate(const ReportValues &values, const ReportContext &context) const override
    {
        const QDate date = values.date(QStringLiteral("DT_INICIAL"));
        if (!date.isValid())
            return ReportRefusal::warning(QStringLiteral("Data inicial inválida, verifique!"),
                                          QStringLiteral("DT_INICIAL"), QStringLiteral("Dados inválidos!"));
        // Only the date part of now is compared, so today itself is accepted and only later days
        // are refused.
        if (date > context.now.date()) {
            ReportRefusal r = ReportRefusal::information(QStringLiteral("A data não pode ser futura, verifique!"),
                                                         QStringLiteral("DT_INICIAL"));
            // resetTo is the text put back into the refused field; refusalShownAndFocused expects
            // the field to read day(0) afterwards.
            r.resetTo = context.now.date().toString(QStringLiteral("dd/MM/yyyy"));
            return r;
        }
        return std::nullopt;
    }
    // The SQL is built in three parts: the base SELECT, then a WHERE with one "?" per chosen code,
    // then ORDER BY. With codes {5, 9} it reads "... WHERE REGISTRO IN (?,?) ORDER BY REGISTRO"
    // with values [5, 9]. With no codes the WHERE is left out and every patient is listed.
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override
    {
        ReportDefinition d = baseDefinition(context);
        d.headerLines << ReportCell::text(
            QStringLiteral("Internação %1").arg(values.text(QStringLiteral("CD_INTERNAMENTO"))));
        ReportSection &s = d.addSection();
        s.sql = m_sql;
        const QVariantList codes = values.codes(QStringLiteral("CLIENTES"));
        if (!codes.isEmpty())
            s.sql += QStringLiteral(" WHERE REGISTRO IN (%1)")
                         .arg(QStringList(codes.size(), QStringLiteral("?")).join(u','));
        // Values are set even when the list is empty, so their count always equals the number of
        // placeholders.
        s.values = codes;
        s.sql += QStringLiteral(" ORDER BY REGISTRO");
        // The code column is zero-padded to four digits (code 7 prints as "0007") and the columns
        // are 10 and 40 wide; emptySelectionMeansAll looks for that padded code.
        s.columns
            = {{QStringLiteral("Código"), ReportCell::column(QStringLiteral("REGISTRO"), ValueFormat::code(4)), 10},
               {QStringLiteral("Nome"), ReportCell::column(QStringLiteral("NOME")), 40}};
        // The row count in the summary is what the tests read as "Total: 3" for the three patients
        // made in init.
        s.summary << ReportCell::count().prefixed(QStringLiteral("Total: "));
        return d;
    }

    // databaseFailureRestoresTheScreen replaces this with a table that does not exist, so that
    // reading the rows fails.
    QString m_sql = QStringLiteral("SELECT REGISTRO, NOME FROM CLIENTES");
};

// The lookup finds a patient's name by :REGISTRO for the selection filter below.
LookupDefinition patientLookup()
{
    LookupDefinition l;
    l.sql = QStringLiteral("SELECT NOME FROM CLIENTES WHERE REGISTRO = :REGISTRO");
    return l;
}

class TfrmRelPacientesTeste : public TfrmModeloRelatorio
{
public:
    TfrmRelPacientesTeste(Session &session, std::unique_ptr<PatientsReport> reportType)
        : TfrmModeloRelatorio(session, std::move(reportType))
    {
        date = addPeriod().first;
        patients = new ReportSelectionFilter(session.conecta().SQLCnPrincipal(), QStringLiteral(" Clientes: "),
                                             {QStringLiteral("Todos"), QStringLiteral("Somente selecionados")},
                                             patientLookup(), QStringLiteral("Cliente"), this);
        filters()->addWidget(patients);
        bindSelection(QStringLiteral("CLIENTES"), patients);
        applyDefaults();
    }
    using TfrmModeloRelatorio::runOnOpen;

    TQXMaskEdit *date = nullptr;
    // Created with the screen as its Qt parent, so it is deleted together with the screen.
    ReportSelectionFilter *patients = nullptr;
};

// Returns today moved by offset days, in the same dd/MM/yyyy form the report uses; day(0) is the
// value a refused future date is reset to.
QString day(int offset)
{
    return QDate::currentDate().addDays(offset).toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

class tst_ReportScreens : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Each test gets a new session with exactly three patients, so every "Total: 3" check
        // depends on this loop.
        m_db = std::make_unique<TestSession>();
        Fixtures f = m_db->fixtures();
        for (const char *name : {"ANA", "BIA", "CAIO"})
            f.patient(QString::fromLatin1(name));
    }
    void cleanup() { m_db.reset(); }

    // The first refusal is shown with its title, its field gets the focus
    // (reset when the check says so), nothing is made, and the button and
    // cursor come back.
    void refusalShownAndFocused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("after");
        // February has no 31st, so the date is invalid; that refusal has no resetTo, so the typed
        // text stays in the field.
        QTest::newRow("not a date") << "31/02/2025"
                                    << "Data inicial inválida, verifique!"
                                    << "31/02/2025";
        QTest::newRow("future date is reset to today") << day(3) << "A data não pode ser futura, verifique!" << day(0);
    }
    void refusalShownAndFocused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, after);
        DialogRecorder dialogs;
        ReportOutputRecorder outputs;
        TfrmRelPacientesTeste screen(m_db->session(), std::make_unique<PatientsReport>());
        screen.show();
        // The window must be active, because QApplication::focusWidget only reports focus inside
        // the active window.
        QApplication::setActiveWindow(&screen);
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        screen.date->setValue(typed);
        screen.btnVisualizar()->click();
        QCOMPARE(dialogs.lastText(), message);
        QCOMPARE(screen.date->value(), after);
        QCOMPARE(QApplication::focusWidget(), screen.date);
        // No output was made at all, and the checks below require that the button is enabled again
        // and no busy cursor is left behind.
        QVERIFY(outputs.outputs().isEmpty());
        QVERIFY(screen.btnVisualizar()->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    void previewAndPrint()
    {
        DialogRecorder dialogs;
        ReportOutputRecorder outputs;
        TfrmRelPacientesTeste screen(m_db->session(), std::make_unique<PatientsReport>());
        // Preview is clicked before print, so output 0 must be the preview and output 1 the
        // printed copy.
        screen.btnVisualizar()->click();
        screen.btnImprimir()->click();
        QCOMPARE(outputs.outputs().size(), 2);
        QVERIFY(!outputs.outputs().at(0).printed);
        QVERIFY(outputs.outputs().at(1).printed);
        QCOMPARE(outputs.last().copies, 1);
        QCOMPARE(outputs.last().name, QStringLiteral("RelPacientesTeste"));
        QVERIFY2(outputs.last().text.contains(QStringLiteral("summary: Total: 3")), qPrintable(outputs.last().text));
        QVERIFY(dialogs.messages().isEmpty());
    }

    // "Somente selecionados" left with nothing chosen is "all", and shows so.
    void emptySelectionMeansAll()
    {
        ReportOutputRecorder outputs;
        TfrmRelPacientesTeste screen(m_db->session(), std::make_unique<PatientsReport>());
        // Item 1 ("Somente selecionados") is chosen with no patient added; the click must switch
        // the radio back to 0 and list all three patients.
        screen.patients->radio()->setItemIndex(1);
        screen.btnVisualizar()->click();
        QCOMPARE(screen.patients->radio()->itemIndex(), 0);
        QVERIFY(outputs.last().text.contains(QStringLiteral("summary: Total: 3")));

        // ANA's code is read from the database because the fixtures assign it.
        const int ana
            = m_db->connection().scalar(QStringLiteral("SELECT REGISTRO FROM CLIENTES WHERE NOME = 'ANA'")).toInt();
        screen.patients->radio()->setItemIndex(1);
        QVERIFY(screen.patients->frame()->add(ana));
        screen.btnVisualizar()->click();
        QCOMPARE(screen.patients->radio()->itemIndex(), 1);
        // The detail line shows the code zero-padded to four digits, for example "0007 | ANA".
        QVERIFY(outputs.last().text.contains(QStringLiteral("detail: %1 | ANA").arg(ana, 4, 10, QLatin1Char('0'))));
        QVERIFY(outputs.last().text.contains(QStringLiteral("summary: Total: 1")));
    }

    // A database failure while reading the rows is told; the screen can be
    // used again.
    void databaseFailureRestoresTheScreen()
    {
        DialogRecorder dialogs;
        ReportOutputRecorder outputs;
        auto reportType = std::make_unique<PatientsReport>();
        reportType->m_sql = QStringLiteral("SELECT REGISTRO, NOME FROM TABELA_QUE_NAO_EXISTE");
        TfrmRelPacientesTeste screen(m_db->session(), std::move(reportType));
        screen.btnImprimir()->click();
        QVERIFY(outputs.outputs().isEmpty());
        // Exactly one dialog with the Error icon is shown, and nothing is output.
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.messages().first().icon, Dialogs::Icon::Error);
        QVERIFY(screen.btnImprimir()->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    // A screen that runs itself makes its report once and closes.
    void runsItselfAndCloses_data()
    {
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("previewThenPrint");
        // Each output adds one letter, in the order it was made.
        QTest::addColumn<QString>("made"); // p preview, i print
        QTest::newRow("preview") << false << false << "p";
        QTest::newRow("print") << true << false << "i";
        QTest::newRow("preview, then print") << true << true << "pi";
    }
    void runsItselfAndCloses()
    {
        QFETCH(bool, print);
        QFETCH(bool, previewThenPrint);
        QFETCH(QString, made);
        ReportOutputRecorder outputs;
        // QPointer becomes null once the widget is deleted; with WA_DeleteOnClose, closing deletes
        // it, so QTRY_VERIFY waits until the screen has closed itself.
        QPointer<TfrmRelPacientesTeste> screen
            = new TfrmRelPacientesTeste(m_db->session(), std::make_unique<PatientsReport>());
        screen->setAttribute(Qt::WA_DeleteOnClose);
        // The copy count 2 is only checked for the print-only row, because the other rows end with
        // a preview, or with a print that follows a preview.
        screen->runOnOpen(print, 2, previewThenPrint);
        screen->show();
        QTRY_VERIFY(screen.isNull());
        QString kinds;
        for (const auto &o : outputs.outputs())
            kinds += o.printed ? u'i' : u'p';
        QCOMPARE(kinds, made);
        if (print && !previewThenPrint)
            QCOMPARE(outputs.last().copies, 2);
    }

    // The printed-form base makes the form of the admission it is given,
    // printed with the copies or previewed.
    void printedFormForAnAdmission()
    {
        ReportOutputRecorder outputs;
        // GeraRelatorio takes the admission code, whether to print and a copy count. The header
        // line that build writes from CD_INTERNAMENTO must show the code given.
        TfrmModeloRelatorioImpressos form(m_db->session(), std::make_unique<PatientsReport>());
        form.GeraRelatorio(123, true, 3);
        form.GeraRelatorio(124, false, 1);
        QCOMPARE(outputs.outputs().size(), 2);
        QVERIFY(outputs.outputs().at(0).printed);
        QCOMPARE(outputs.outputs().at(0).copies, 3);
        QVERIFY(outputs.outputs().at(0).text.contains(QStringLiteral("Internação 123")));
        QVERIFY(!outputs.outputs().at(1).printed);
        QVERIFY(outputs.outputs().at(1).text.contains(QStringLiteral("Internação 124")));
    }

    // The preview shows the first page at once and lays the rest out while
    // the window lives; its exports and page set-up work on the whole report.
    void previewWindow()
    {
        DialogRecorder dialogs;
        PatientsReport reportType;
        ReportContext context = ReportContext::of(m_db->connection(), 1, QStringLiteral("admin"), true);
        // With empty values there is no WHERE; the section's rows are then replaced by 600 made-up
        // rows, so that laying them out spans many pages.
        ReportDefinition d = reportType.build({}, context);
        QList<QVariantList> rows;
        for (int i = 1; i <= 600; ++i)
            rows << QVariantList {i, QStringLiteral("PACIENTE %1").arg(i)};
        d.sections[0].rows = ReportRows({QStringLiteral("REGISTRO"), QStringLiteral("NOME")}, rows);
        auto document = ReportDocument::load(m_db->connection(), d);

        QPointer<ReportPreviewWindow> window = new ReportPreviewWindow(document);
        // Right after construction only one page exists and layout is still running; the QTRY
        // waits for the rest to finish.
        QCOMPARE(window->prepared().pages().size(), 1);
        QVERIFY(window->isLayingOut());
        QCOMPARE(window->currentPage(), 1);
        QTRY_VERIFY(!window->isLayingOut());
        const int portrait = window->prepared().totalPages();
        QVERIFY(portrait > 5);
        // The page footer shows the final total on the last page, for example "Página 9 de 9" if
        // there are nine pages.
        QVERIFY(window->prepared().text().contains(QStringLiteral("Página %1 de %1").arg(portrait)));

        QTemporaryDir dir;
        QVERIFY(window->exportPdf(dir.filePath(QStringLiteral("a.pdf"))));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("a.pdf"))).size() > 1000);
        QVERIFY(window->exportSpreadsheet(dir.filePath(QStringLiteral("a.xlsx"))));
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("a.xlsx"))));
        // A file in a directory that does not exist cannot be written, so exportPdf returns false
        // and shows the file path in a dialog.
        QVERIFY(!window->exportPdf(QStringLiteral("/nao/existe/a.pdf")));
        QCOMPARE(dialogs.lastText(), QStringLiteral("Não foi possível gravar o arquivo /nao/existe/a.pdf."));

        // Landscape pages hold fewer rows: the report is laid out again.
        QPageLayout landscape = d.pageLayout;
        landscape.setOrientation(QPageLayout::Landscape);
        window->setPageLayout(landscape);
        // layOutAll is called before totalPages is read again.
        window->layOutAll();
        QVERIFY(window->prepared().totalPages() > portrait);
        window->close();
        // The test never deletes the window, so it must delete itself after close; QTRY_VERIFY
        // waits for that.
        QTRY_VERIFY(window.isNull());
    }

private:
    std::unique_ptr<TestSession> m_db;
};

CORVALIS_TEST_MAIN(tst_ReportScreens)
#include "tst_ReportScreens.moc"
