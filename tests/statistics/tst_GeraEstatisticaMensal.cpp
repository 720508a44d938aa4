// The admission screens' one-call monthly run: the month written, the bar
// moved through every step.

#include "StatisticsFixture.h"
#include "TEstatisticaInternacao.h"
#include "TestMain.h"
#include "TestSession.h"
#include "TfrmModeloFormInternacao.h"

#include <QProgressBar>
#include <QTest>

using namespace corvalis;

// Runs the form's one-call monthly generation on the fixture month and checks both of its effects.
// The progress bar ends with its maximum and its value both equal to
// TEstatisticaInternacao::MonthlySteps. The month is stored: report code 13 holds the fixture's 18
// patient-days.
class tst_GeraEstatisticaMensal : public QObject
{
    Q_OBJECT
private slots:
    void writesTheMonthAndMovesTheBar();
};

void tst_GeraEstatisticaMensal::writesTheMonthAndMovesTheBar()
{
    test::TestSession s;
    test::StatisticsFixture f;
    // The fixture is built on the session's connection before the form exists, so the form sees
    // the fixture's stays.
    f.build(s.connection());
    TfrmModeloFormInternacao form(s.session());
    QProgressBar bar;
    form.GeraEstatisticaMensal(2026, 3, &bar);
    QCOMPARE(bar.maximum(), TEstatisticaInternacao::MonthlySteps);
    QCOMPARE(bar.value(), TEstatisticaInternacao::MonthlySteps);
    // Exactly one row has to match, so the month written twice would fail the check as well.
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM INT_EST_MENSAL WHERE ANO = 2026 AND MES = 3 "
                                    "AND CD_TP_RELATORIO = 13 AND QUANTIDADE = 18")),
             1);
}

CORVALIS_TEST_MAIN(tst_GeraEstatisticaMensal)
#include "tst_GeraEstatisticaMensal.moc"
