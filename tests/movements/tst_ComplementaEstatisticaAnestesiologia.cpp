/*
 * Tests the anesthesiology surgery-statistics screen. It loads an admission by its number, uses
 * setSurgerySize to enable or disable the surgery date and the answer groups named rg0 up to
 * GroupCount − 1, and saves one INT_ESTAT_CIRURGIA row through btnGravarClick before blanking the
 * admission field. Estatistica seeds a patient admitted three days back. Each test opens the
 * screen already loaded, with a DialogRecorder capturing messages.
 */
#include "MovementScreenTest.h"
#include "MovementTestSupport.h"
#include "TestMain.h"

#include "SurgeryStatistics.h"
#include "TfrmComplementaEstatisticaAnestesiologia.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QGroupBox>
#include <QPushButton>

using namespace corvalis;
using namespace corvalis::test;

namespace {

using Tela = TfrmComplementaEstatisticaAnestesiologia;
using S = SurgeryStatistics;

struct Estatistica
{
    Estatistica()
        : h(s.db())
    {
        // The admission uses room 10, bed 1, three days back at 8h.
        internacao = h.admit(h.patient(QStringLiteral("BEATRIZ")), 10, 1, diasAtras(3, 8, 0));
    }
    std::unique_ptr<Tela> tela()
    {
        auto w = abrirTela<Tela>(s);
        campo(*w, "edtAtendimento")->setText(QString::number(internacao));
        // Setting the text alone loads nothing. The exit handler runs the lookup that fills the
        // patient field checked below.
        w->edtAtendimentoExit();
        return w;
    }
    TestSession s;
    Hospital h;
    int internacao = 0;
};

} // namespace

class tst_ComplementaEstatisticaAnestesiologia : public QObject
{
    Q_OBJECT
private slots:
    void noSurgeryStoresEverythingOff();
    void surgeryNeedsEveryAnswer();
    void escapeDoesNotClose();
};

void tst_ComplementaEstatisticaAnestesiologia::noSurgeryStoresEverythingOff()
{
    Estatistica e;
    DialogRecorder recorder;
    auto w = e.tela();
    QCOMPARE(w->windowTitle(), QStringLiteral("Estatística - Anestesiologia"));
    QVERIFY(campo(*w, "edtCliente")->text().endsWith(QStringLiteral("BEATRIZ")));
    // Size 0 disables the date and every answer group, and the save then stores every flag as 'F'
    // with no message shown.
    w->setSurgerySize(0);
    QVERIFY(!campo<TQXMaskEdit>(*w, "edtDataCirurgia")->isEnabled());
    for (int g = 0; g < S::GroupCount; ++g)
        QVERIFY(!w->findChild<QGroupBox *>(QStringLiteral("rg%1").arg(g))->isEnabled());
    w->btnGravarClick();
    QVERIFY2(recorder.messages().isEmpty(), qPrintable(recorder.lastText()));
    QCOMPARE(e.h.count("SELECT COUNT(*) FROM INT_ESTAT_CIRURGIA WHERE TP_CIRURGIA = 'N' AND TP_ATENDIMENTO = 'I' "
                       "AND IS_ANESTESIA_GERAL = 'F' AND IS_CESAREA = 'F'"),
             1);
    // A successful save clears the admission number.
    QVERIFY(campo(*w, "edtAtendimento")->text().isEmpty());
}

void tst_ComplementaEstatisticaAnestesiologia::surgeryNeedsEveryAnswer()
{
    Estatistica e;
    DialogRecorder recorder;
    auto w = e.tela();
    // A nonzero size enables the groups, including the Cesarea one.
    w->setSurgerySize(2);
    QVERIFY(w->findChild<QGroupBox *>(QStringLiteral("rg%1").arg(int(S::Cesarea)))->isEnabled());
    // A date after today is refused under S::Titulo, with focus on the date field.
    campo<TQXMaskEdit>(*w, "edtDataCirurgia")->setDate(QDate::currentDate().addDays(1));
    w->btnGravarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("A data informada não pode ser maior que a data atual, verifique!"));
    QCOMPARE(recorder.messages().last().title, S::Titulo);
    QCOMPARE(nomeDoFoco(), QStringLiteral("edtDataCirurgia"));
    // Three days back passes the date check, but the save still stops because the groups have no
    // answers.
    campo<TQXMaskEdit>(*w, "edtDataCirurgia")->setDate(QDate::currentDate().addDays(-3));
    w->btnGravarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("É necessário informar todos os dados, verifique!"));
    for (int g = 0; g < S::GroupCount; ++g)
        w->setAnswer(S::Group(g), g == S::Cesarea);
    w->btnGravarClick();
    // Two messages means only the two refusals above were shown and the third save added none.
    QCOMPARE(recorder.messages().size(), 2);
    // Read back through SurgeryStatistics, this case is stored with TP_CIRURGIA "M", the cesarean
    // flag and the date.
    const TEstatCirurgia stored = S(e.h.c).getEstatCirurgia(e.internacao, S::Kind::Admission);
    QCOMPARE(stored.TP_CIRURGIA, QStringLiteral("M"));
    QVERIFY(stored.IS_CESAREA);
    QCOMPARE(stored.DT_CIRURGIA, QDate::currentDate().addDays(-3));
    // Loading it again shows the stored choices.
    campo(*w, "edtAtendimento")->setText(QString::number(e.internacao));
    // Reloading the same admission re-enables the date and shows the stored value.
    w->edtAtendimentoExit();
    QVERIFY(campo<TQXMaskEdit>(*w, "edtDataCirurgia")->isEnabled());
    QCOMPARE(campo<TQXMaskEdit>(*w, "edtDataCirurgia")->date(), QDate::currentDate().addDays(-3));
}

void tst_ComplementaEstatisticaAnestesiologia::escapeDoesNotClose()
{
    Estatistica e;
    auto w = e.tela();
    // Escape leaves the screen open.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QVERIFY(w->isVisible());
}

CORVALIS_TEST_MAIN(tst_ComplementaEstatisticaAnestesiologia)
#include "tst_ComplementaEstatisticaAnestesiologia.moc"
