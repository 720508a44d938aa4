// The summarisation screen: the period the clerk types is the one written,
// a period ending before it starts or after today is refused with the
// focus on the end, and the status line tells how it ended.

#include "DialogRecorder.h"
#include "ScreenTestHelpers.h"
#include "TestMain.h"
#include "TestSession.h"

#include "BedDaySummary.h"
#include "TfrmSumarizaSetorQuartoLeito.h"
#include "db/Connection.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QProgressBar>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

class tst_SumarizaSetorQuartoLeito : public QObject
{
    Q_OBJECT
private slots:
    void summarisesThePeriodTyped();
    void aWrongPeriodIsRefused_data();
    void aWrongPeriodIsRefused();
};

// A patient enters 10/1 at 9:00 six days ago. Summarising from that day to four days later covers
// 5 days and writes one row per bed per day: 2 beds × 5 days = 10 rows, 5 of them OCUPADO for
// 10/1.
void tst_SumarizaSetorQuartoLeito::summarisesThePeriodTyped()
{
    DialogRecorder dialogs;
    TestSession s;
    Fixtures f = s.fixtures();
    f.room(10, f.sector(QStringLiteral("Posto A")), 2);
    const QDate inicio = QDate::currentDate().addDays(-6);
    f.admit(10, 1, QDateTime(inicio, QTime(9, 0)));
    TfrmSumarizaSetorQuartoLeito tela(s.session());
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    showActive(&tela);
    // Before running, the labels show the idle state and the year 0000.
    QCOMPARE(tela.labelText("lblOperacao"), QStringLiteral("Operação: Parado!"));
    QCOMPARE(tela.labelText("lblAno"), QStringLiteral(" Ano: 0000"));
    tela.startDate()->setDate(inicio);
    tela.endDate()->setDate(inicio.addDays(4));
    click(&tela, "btnSumarizar");
    QVERIFY(dialogs.messages().isEmpty());
    QCOMPARE(tela.labelText("lblOperacao"), QStringLiteral("Operação: Concluído!"));
    // The day label ends on the last day summarised, and the progress bar reaches 5, one for each
    // day.
    QCOMPARE(tela.labelText("lblDia"), QStringLiteral(" Dia: %1").arg(inicio.addDays(4).day()));
    QCOMPARE(child<QProgressBar>(&tela, "pbProgresso")->value(), 5);
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM INT_SUM_SETOR_QUARTO_LEITO")), 10);
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM INT_SUM_SETOR_QUARTO_LEITO WHERE STATUS = 'OCUPADO' "
                                    "AND CD_QUARTO = 10 AND CD_LEITO = 1")),
             5);
    QVERIFY(!tela.isRunning());
}

void tst_SumarizaSetorQuartoLeito::aWrongPeriodIsRefused_data()
{
    QTest::addColumn<int>("inicio");
    QTest::addColumn<int>("fim");
    QTest::addColumn<QString>("mensagem");
    // Offsets from today: -3 to -4 ends before it starts, and -3 to +1 ends after today.
    QTest::newRow("end before start") << -3 << -4 << BedDaySummary::PeriodoInvalido;
    QTest::newRow("end after today") << -3 << 1 << BedDaySummary::PeriodoFuturo;
}

void tst_SumarizaSetorQuartoLeito::aWrongPeriodIsRefused()
{
    QFETCH(int, inicio);
    QFETCH(int, fim);
    QFETCH(QString, mensagem);
    DialogRecorder dialogs;
    TestSession s;
    // A row already present for room 99 lets the last check prove that a refused period leaves the
    // table as it was, with the count still at 1.
    s.connection().execute(QStringLiteral("INSERT INTO INT_SUM_SETOR_QUARTO_LEITO (ANO, MES, DIA, CD_QUARTO, "
                                          "CD_LEITO, STATUS) VALUES (2020, 1, 1, 99, 1, 'OCUPADO')"));
    TfrmSumarizaSetorQuartoLeito tela(s.session());
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    showActive(&tela);
    tela.startDate()->setDate(QDate::currentDate().addDays(inicio));
    tela.endDate()->setDate(QDate::currentDate().addDays(fim));
    click(&tela, "btnSumarizar");
    QCOMPARE(dialogs.lastText(), mensagem);
    // Both refusals put focus on the end date field.
    QCOMPARE(focused(), QStringLiteral("edtDataFinal"));
    QCOMPARE(tela.labelText("lblOperacao"), QStringLiteral("Operação: Parado!"));
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM INT_SUM_SETOR_QUARTO_LEITO")), 1);
}

CORVALIS_TEST_MAIN(tst_SumarizaSetorQuartoLeito)
#include "tst_SumarizaSetorQuartoLeito.moc"
