#include "MovementScreenTest.h"
#include "MovementTestSupport.h"
#include "TestMain.h"

#include "TfrmAlteraDataInternamento.h"
#include "TfrmAlteraInternamento.h"
#include "TfrmExcluirInternamentoEmAberto.h"
#include "TfrmTransferenciaPacientesInternados.h"
#include "ui/search/TfrmPesquisaClientesNovo.h"

using namespace corvalis;
using namespace corvalis::test;

// The admission field of every screen that moves, corrects or cancels an
// admission: F6 opens the patient search over the patients in hospital,
// the chosen admission comes back into the field and loads, and the focus
// returns to the field.
class tst_AdmissionCodeField : public QObject
{
    Q_OBJECT
private slots:
    void searchGivesTheAdmission_data();
    void searchGivesTheAdmission();
};

void tst_AdmissionCodeField::searchGivesTheAdmission_data()
{
    QTest::addColumn<QString>("tela");
    for (const char *tela : {"TfrmTransferenciaPacientesInternados", "TfrmExcluirInternamentoEmAberto",
                             "TfrmAlteraInternamento", "TfrmAlteraDataInternamento"})
        QTest::newRow(tela) << QString::fromLatin1(tela);
}

void tst_AdmissionCodeField::searchGivesTheAdmission()
{
    QFETCH(QString, tela);
    TestSession s;
    Hospital h(s.db());
    // Two patients of the same name: one discharged, one in hospital.
    const int antiga = h.admit(h.patient(QStringLiteral("MARIA JOSÉ")), 11, 1, diasAtras(6));
    DischargePatient(*h.conecta, 1).confirm(h.alta(antiga, diasAtras(5)));
    const int internacao = h.admit(h.patient(QStringLiteral("MARIA JOSEFA")), 10, 1, diasAtras(2));
    DialogRecorder recorder;
    std::unique_ptr<QWidget> w;
    if (tela == u"TfrmTransferenciaPacientesInternados")
        w = abrirTela<TfrmTransferenciaPacientesInternados>(s);
    else if (tela == u"TfrmExcluirInternamentoEmAberto")
        w = abrirTela<TfrmExcluirInternamentoEmAberto>(s);
    else if (tela == u"TfrmAlteraInternamento")
        w = abrirTela<TfrmAlteraInternamento>(s);
    else
        w = abrirTela<TfrmAlteraDataInternamento>(s);
    auto *field = campo<AdmissionLookup>(*w, "QXDBEdtBtnCD_INTERNAMENTO");
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO")); // where the screen starts

    int listados = -1;
    onNextModal([&](QWidget *modal) {
        auto *search = qobject_cast<TfrmPesquisaClientesNovo *>(modal);
        QVERIFY(search);
        QTest::keyClicks(search->text(), QStringLiteral("MARIA"));
        QTest::keyClick(search->text(), Qt::Key_Return);
        listados = search->grid()->rowCountShown();
        QTest::keyClick(search->grid(), Qt::Key_Return);
    });
    QTest::keyClick(field->codeEdit(), Qt::Key_F6);
    QCOMPARE(listados, 1);
    QCOMPARE(field->intCode(), internacao);
    QCOMPARE(campo(*w, "edtCliente")->text(), QStringLiteral("MARIA JOSEFA"));
    QCOMPARE(w->focusWidget(), field->codeEdit());
    QVERIFY(recorder.messages().isEmpty());
}

CORVALIS_TEST_MAIN(tst_AdmissionCodeField)
#include "tst_AdmissionCodeField.moc"
