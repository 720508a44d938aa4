// The statistics screens as the desk uses them: the generation screen's
// lists, checks, progress and cancel, and the census screens' checks and
// preview.

#include "DialogRecorder.h"
#include "ReportOutputRecorder.h"
#include "ReportRadioGroup.h"
#include "StatisticsFixture.h"
#include "StatisticsScreens.h"
#include "TEstatisticaInternacao.h"
#include "TestMain.h"
#include "TestSession.h"
#include "TfrmGeraDadosEstatisticos.h"
#include "ui/ScreenRegistry.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

// All slots share one session and fixture, and Qt Test runs them in declaration order, so later
// slots depend on earlier ones. aFailedWriteKeepsThePreviousFigures needs the March rows written
// by generatesTheSelectedMonths, and cancelStopsBeforeTheNextMonth first empties the monthly
// table.
class tst_StatisticsScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Screens are registered first so that censusScreens can create them by class name through
        // ScreenRegistry.
        registerStatisticsScreens();
        m_session = std::make_unique<TestSession>();
        m_fixture.build(m_session->connection());
    }
    void cleanupTestCase() { m_session.reset(); }

    void generationNeedsAMonth();
    void monthsMoveBetweenTheLists();
    void generatesTheSelectedMonths();
    void aFailedWriteKeepsThePreviousFigures();
    void yearlyGenerationTakesEveryMonth();
    void cancelStopsBeforeTheNextMonth();
    void censusScreens_data();
    void censusScreens();

private:
    // Builds a fresh generation screen on the test's session for each call, so no list or progress
    // state carries over between tests.
    std::unique_ptr<TfrmGeraDadosEstatisticos> generationScreen()
    {
        return std::make_unique<TfrmGeraDadosEstatisticos>(m_session->session());
    }
    // Looks up a child by object name. A missing name stops the whole run with qFatal, so a test
    // never works on a null pointer.
    template<typename T> static T *child(QWidget *w, const char *name)
    {
        T *found = w->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    }
    // Counts the stored 2026 rows of one month across every report code, to tell whether that
    // month was written.
    int monthRows(int month)
    {
        return m_session->count(QStringLiteral("SELECT COUNT(*) FROM INT_EST_MENSAL WHERE ANO = 2026 AND MES = ?"),
                                {month});
    }

    std::unique_ptr<TestSession> m_session;
    StatisticsFixture m_fixture;
};

// With nothing selected, Generate shows exactly one warning and leaves its own button enabled.
void tst_StatisticsScreens::generationNeedsAMonth()
{
    DialogRecorder dialogs;
    auto screen = generationScreen();
    QCOMPARE(child<QLabel>(screen.get(), "StaticTxtInfo")->text(), QStringLiteral("Aguardando seleção!"));
    child<QPushButton>(screen.get(), "btnGerar")->click();
    QCOMPARE(dialogs.messages().size(), 1);
    QCOMPARE(dialogs.lastText(), QStringLiteral("É necessário selecionar algum mês para gerar os dados, verifique!"));
    QCOMPARE(dialogs.messages().last().title, QStringLiteral("Sem meses selecionados!"));
    QVERIFY(child<QPushButton>(screen.get(), "btnGerar")->isEnabled());
}

void tst_StatisticsScreens::monthsMoveBetweenTheLists()
{
    auto screen = generationScreen();
    auto *available = child<QListWidget>(screen.get(), "lstMeses");
    auto *selected = child<QListWidget>(screen.get(), "lstMesesSelecao");
    // The fixture's discharges are of 2026: its months, up to the current one when 2026 is this year.
    const int months = QDate::currentDate().year() == 2026 ? QDate::currentDate().month() : 12;
    QCOMPARE(available->count(), months);
    QVERIFY(!child<QPushButton>(screen.get(), "btnRemover")->isEnabled());
    // The available list starts at January, so row 2 is March.
    available->setCurrentRow(2);
    child<QPushButton>(screen.get(), "btnAdicionar")->click();
    QCOMPARE(selected->item(0)->text(), QStringLiteral("Março"));
    QCOMPARE(available->count(), months - 1);
    // After a move, the current row of the available list goes back to the first entry.
    QCOMPARE(available->currentRow(), 0);
    QVERIFY(child<QPushButton>(screen.get(), "btnRemoverTodos")->isEnabled());
    child<QPushButton>(screen.get(), "btnAdicionarTodos")->click();
    QCOMPARE(selected->count(), months);
    // Add is disabled once the available list is empty.
    QVERIFY(!child<QPushButton>(screen.get(), "btnAdicionar")->isEnabled());
    child<QPushButton>(screen.get(), "btnRemoverTodos")->click();
    QCOMPARE(available->count(), months);
    // A double click moves the entry to the other list.
    emit available->itemDoubleClicked(available->item(0));
    QCOMPARE(selected->count(), 1);
}

void tst_StatisticsScreens::generatesTheSelectedMonths()
{
    DialogRecorder dialogs;
    auto screen = generationScreen();
    auto *available = child<QListWidget>(screen.get(), "lstMeses");
    // April first, then March: generated in the order of the selection.
    available->setCurrentRow(3);
    child<QPushButton>(screen.get(), "btnAdicionar")->click();
    // After April has moved, March is still at row 2, because April came after it.
    available->setCurrentRow(2);
    child<QPushButton>(screen.get(), "btnAdicionar")->click();
    child<QPushButton>(screen.get(), "btnGerar")->click();
    QCOMPARE(dialogs.lastText(), QStringLiteral("Os dados foram gerados com sucesso!"));
    QCOMPARE(dialogs.messages().last().title, QStringLiteral("Processo Finalizado!"));
    QCOMPARE(child<QLabel>(screen.get(), "StaticTxtInfo")->text(), QStringLiteral("Processo concluído!"));
    // The unit bar ends at the generator's step count for one month, and the general bar counts
    // the two months done.
    QCOMPARE(child<QProgressBar>(screen.get(), "pbUnitario")->value(), TEstatisticaInternacao::MonthlySteps);
    QCOMPARE(child<QProgressBar>(screen.get(), "pbGeral")->value(), 2);
    QVERIFY(monthRows(3) > 0);
    QVERIFY(monthRows(4) > 0);
    // March's code 13 row holds 18, the same patient-day count the census reports for March.
    QCOMPARE(m_session->count(QStringLiteral("SELECT COUNT(*) FROM INT_EST_MENSAL WHERE ANO = 2026 AND MES = 3 "
                                             "AND CD_TP_RELATORIO = 13 AND QUANTIDADE = 18")),
             1);
}

void tst_StatisticsScreens::aFailedWriteKeepsThePreviousFigures()
{
    // The month's rows fail to be written after its old rows were deleted and
    // several new ones inserted: the old figures stay, and the clerk is not
    // told that the data were generated.
    Connection &c = m_session->connection();
    // This relies on the March rows written by generatesTheSelectedMonths.
    const int before = monthRows(3);
    QVERIFY(before > 0);
    // The trigger raises the database exception only on rows of code 28, so rows of other codes
    // are accepted and the failure lands partway through the month's write.
    c.executeDefinition(QStringLiteral("CREATE TRIGGER TR_TESTE_FALHA_MENSAL FOR INT_EST_MENSAL BEFORE INSERT AS "
                                       "BEGIN IF (NEW.CD_TP_RELATORIO = 28) THEN "
                                       "EXCEPTION EX_CORVALIS_ESTATISTICA; END"));
    {
        // The recorder and the screen are scoped, so both are gone, and the previous dialog
        // handler is back in place, before the trigger is dropped.
        DialogRecorder dialogs;
        auto screen = generationScreen();
        child<QListWidget>(screen.get(), "lstMeses")->setCurrentRow(2);
        child<QPushButton>(screen.get(), "btnAdicionar")->click();
        child<QPushButton>(screen.get(), "btnGerar")->click();
        QVERIFY(!dialogs.messages().isEmpty());
        QVERIFY(dialogs.lastText() != QStringLiteral("Os dados foram gerados com sucesso!"));
        QCOMPARE(child<QLabel>(screen.get(), "StaticTxtInfo")->text(), QStringLiteral("Processo interrompido!"));
    }
    // The trigger is dropped before counting, so later slots can write code 28 rows again.
    c.executeDefinition(QStringLiteral("DROP TRIGGER TR_TESTE_FALHA_MENSAL"));
    // The unchanged row count and the surviving code 13 figure of 18 show that both the delete and
    // the partial inserts were undone.
    QCOMPARE(monthRows(3), before);
    QCOMPARE(m_session->count(QStringLiteral("SELECT COUNT(*) FROM INT_EST_MENSAL WHERE ANO = 2026 AND MES = 3 "
                                             "AND CD_TP_RELATORIO = 13 AND QUANTIDADE = 18")),
             1);
}

void tst_StatisticsScreens::yearlyGenerationTakesEveryMonth()
{
    DialogRecorder dialogs;
    auto screen = generationScreen();
    auto *selected = child<QListWidget>(screen.get(), "lstMesesSelecao");
    // Index 1 of rgTipo is the yearly generation.
    child<ReportRadioGroup>(screen.get(), "rgTipo")->setItemIndex(1);
    // Both sides are equal only when the available list is empty, meaning every month has moved
    // into the selection.
    QCOMPARE(selected->count(), child<QListWidget>(screen.get(), "lstMeses")->count() + selected->count());
    // At least three months means January to March are all included, March among them.
    QVERIFY(selected->count() >= 3);
    QVERIFY(!selected->isEnabled());
    QVERIFY(!child<QPushButton>(screen.get(), "btnAdicionarTodos")->isEnabled());
    child<QPushButton>(screen.get(), "btnGerar")->click();
    QCOMPARE(dialogs.lastText(), QStringLiteral("Os dados foram gerados com sucesso!"));
    // Every month generated, and the year's patient-days summed from them.
    QCOMPARE(m_session->count(QStringLiteral("SELECT COUNT(DISTINCT MES) FROM INT_EST_MENSAL WHERE ANO = 2026")),
             int(selected->count()));
    // The yearly code 13 row must equal the sum of all monthly code 13 rows of 2026, and be at
    // least March's 18.
    QCOMPARE(m_session->count(QStringLiteral("SELECT COUNT(*) FROM INT_EST_ANUAL A WHERE A.ANO = 2026 "
                                             "AND A.CD_TP_RELATORIO = 13 AND A.QUANTIDADE = (SELECT SUM(M.QUANTIDADE) "
                                             "FROM INT_EST_MENSAL M WHERE M.ANO = 2026 AND M.CD_TP_RELATORIO = 13) "
                                             "AND A.QUANTIDADE >= 18")),
             1);
    // Back to monthly: the lists are enabled again and the selection empty.
    child<ReportRadioGroup>(screen.get(), "rgTipo")->setItemIndex(0);
    QVERIFY(selected->isEnabled());
    QCOMPARE(selected->count(), 0);
}

void tst_StatisticsScreens::cancelStopsBeforeTheNextMonth()
{
    DialogRecorder dialogs;
    // The monthly table is emptied, so any January rows found later can only come from this run.
    m_session->connection().execute(QStringLiteral("DELETE FROM INT_EST_MENSAL"));
    auto screen = generationScreen();
    auto *available = child<QListWidget>(screen.get(), "lstMeses");
    // March is added first and January second, so March is generated first and January is the
    // month that cancel must prevent.
    available->setCurrentRow(2);
    child<QPushButton>(screen.get(), "btnAdicionar")->click();
    available->setCurrentRow(0);
    child<QPushButton>(screen.get(), "btnAdicionar")->click();
    auto *cancel = child<QPushButton>(screen.get(), "btnCancelar");
    // Cancel is enabled only while generation is running.
    QVERIFY(!cancel->isEnabled());
    // The clerk cancels while the first month is being generated.
    connect(child<QProgressBar>(screen.get(), "pbUnitario"), &QProgressBar::valueChanged, cancel, [cancel](int value) {
        if (value == 5)
            cancel->click();
    });
    child<QPushButton>(screen.get(), "btnGerar")->click();
    // A cancelled run shows no dialog at all.
    QVERIFY(dialogs.messages().isEmpty());
    QCOMPARE(child<QLabel>(screen.get(), "StaticTxtInfo")->text(), QStringLiteral("Processo cancelado!"));
    // The month under way is finished and written whole; the next is not started.
    QVERIFY(monthRows(3) > 0);
    QCOMPARE(monthRows(1), 0);
    // Cancel is disabled again once the run stops.
    QVERIFY(!cancel->isEnabled());
}

void tst_StatisticsScreens::censusScreens_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    // These rows use the real current date, not a fixed clock, because the screens check typed
    // dates against today.
    const QDate today = QDate::currentDate();
    QTest::newRow("daily, today") << QStringLiteral("TfrmRelEstCensoDiario")
                                  << today.toString(QStringLiteral("dd/MM/yyyy"))
                                  << QStringLiteral("Data inválida para a visualização do Censo Diário, verifique!");
    QTest::newRow("daily, a past day") << QStringLiteral("TfrmRelEstCensoDiario") << QStringLiteral("08/03/2026")
                                       << QString();
    // QString::arg replaces every occurrence of the lowest placeholder, so the month fills both
    // %2. In April, for example, this gives "mês informado(4)" and "corrente(4)".
    QTest::newRow("monthly, this month")
        << QStringLiteral("TfrmRelEstCensoMensal") << today.toString(QStringLiteral("MM/yyyy"))
        << QStringLiteral(
               "O para o ano informado(%1), o mês informado(%2) deve ser menor que o corrente(%2), verifique!")
               .arg(today.year())
               .arg(today.month());
    QTest::newRow("monthly, a past month")
        << QStringLiteral("TfrmRelEstCensoMensal") << QStringLiteral("03/2026") << QString();
}

// Creates the named screen, types the value into its mask edit and presses BitBtn1. A refused
// value must show its message and produce no output. An accepted value must show no dialog and
// produce exactly one report output.
void tst_StatisticsScreens::censusScreens()
{
    QFETCH(QString, screen);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    DialogRecorder dialogs;
    ReportOutputRecorder outputs;
    std::unique_ptr<QWidget> widget(ScreenRegistry::instance().create(screen, {m_session->session(), nullptr, {}}));
    QVERIFY(widget);
    auto *field = child<TQXMaskEdit>(widget.get(), "QXMaskEdit1");
    // Opened on yesterday or the previous month, which is accepted.
    QVERIFY(!field->value().trimmed().isEmpty());
    QCOMPARE(child<QLabel>(widget.get(), "StaticText1")->text(), QStringLiteral("Status: Parado."));
    field->setValue(typed);
    child<QPushButton>(widget.get(), "BitBtn1")->click();
    if (!refusal.isEmpty()) {
        QCOMPARE(dialogs.lastText(), refusal);
        QVERIFY(outputs.outputs().isEmpty());
        return;
    }
    QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.lastText()));
    QCOMPARE(outputs.outputs().size(), 1);
    // The accepted output must contain the section of patient-days per physician.
    QVERIFY(outputs.last().text.contains(QStringLiteral("   4 - Pacientes-Dia por Médico")));
    // After the run, Label1 contains the end marker and BitBtn1 is enabled again.
    QVERIFY(child<QLabel>(widget.get(), "Label1")->text().contains(QStringLiteral(" Fim: ")));
    QVERIFY(child<QPushButton>(widget.get(), "BitBtn1")->isEnabled());
}

CORVALIS_TEST_MAIN(tst_StatisticsScreens)
#include "tst_StatisticsScreens.moc"
