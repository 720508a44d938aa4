/*
 * Exercises TfrmTaxasInternamento, the screen that charges fees to an admission. The Taxas fixture
 * admits a patient under an insurer and seeds one fee for that insurer and one for convênio 1.
 * tela() opens the screen and loads the admission through load(), and taxa() chooses a fee and a
 * quantity. Saving writes a line to INT_INTERNAMENTO_TAXA with its total, and the admission's
 * IS_FATURADO value decides whether the screen still accepts changes. The tests cover a charge,
 * refusals, a billed admission and an unknown admission code.
 */
#include "MovementScreenTest.h"
#include "MovementTestSupport.h"
#include "TestMain.h"

#include "AdmissionFees.h"
#include "TfrmTaxasInternamento.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXLockup.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

using namespace corvalis;
using namespace corvalis::test;

namespace {

using Tela = TfrmTaxasInternamento;

// Types the admission code into its field and leaves it.
void load(Tela &w, int internacao)
{
    campo<TQXLockup>(w, "QXDBEdtBtnCD_INTERNAMENTO")->setCode(internacao);
    w.QXDBEdtBtnCD_INTERNAMENTOExit();
}

// A private admission with fee 10 (40.00) of its insurer and fee 12 of SUS.
struct Taxas
{
    // Fee 10 belongs to the admission's own insurer. Fee 12 belongs to convênio 1, so the screen
    // must refuse it for this admission.
    Taxas()
        : h(s.db())
    {
        internacao = h.admit(h.patient(QStringLiteral("MARIA DA GLÓRIA")), 10, 1, diasAtras(1, 8, 0), h.unimed);
        h.c.execute(QStringLiteral("INSERT INTO INT_TAXAS_INTERNAMENTO (CD_TAXA, NM_TAXA, VL_TAXA, CD_CONVENIO) "
                                   "VALUES (10, 'TAXA DE SALA', 40, ?)"),
                    {h.unimed});
        h.c.execute(QStringLiteral("INSERT INTO INT_TAXAS_INTERNAMENTO (CD_TAXA, NM_TAXA, VL_TAXA, CD_CONVENIO) "
                                   "VALUES (12, 'TAXA SUS', 7.5, 1)"));
    }
    std::unique_ptr<Tela> tela()
    {
        auto w = abrirTela<Tela>(s);
        load(*w, internacao);
        return w;
    }
    // Runs the fee lookup's check as leaving the field would, then types the quantity and fires
    // its exit handler, which fills edtVlTotal. For fee 10 at quantity "2,5", 2.5 × 40.00 gives
    // 100,00.
    void taxa(Tela &w, int codigo, const QString &quantidade)
    {
        auto *lkp = campo<TQXLockup>(w, "QXLkpCD_TAXA");
        lkp->setCode(codigo);
        lkp->FindRecord(false); // leaving the field runs its check
        campo(w, "edtQuantidade")->setText(quantidade);
        w.edtQuantidadeExit();
    }
    // Declared before h, which is built from s.db().
    TestSession s;
    Hospital h;
    int internacao = 0;
};

} // namespace

class tst_TaxasInternamento : public QObject
{
    Q_OBJECT
private slots:
    void chargesAFee();
    void refusalsKeepWhatWasTyped();
    void billedAdmissionIsReadOnly();
    void unknownAdmission();
};

void tst_TaxasInternamento::chargesAFee()
{
    Taxas t;
    DialogRecorder recorder;
    auto w = t.tela();
    QCOMPARE(w->windowTitle(), QStringLiteral("Lançamento de taxas do internamento"));
    QVERIFY(campo(*w, "edtCliente")->text().endsWith(QStringLiteral("MARIA DA GLÓRIA")));
    QCOMPARE(campo<QLabel>(*w, "lblStatus")->text(), QStringLiteral("Status da fatura: Cobrança não gerada."));
    t.taxa(*w, 10, QStringLiteral("2,5"));
    QVERIFY(campo(*w, "edtVlTotal")->text().contains(QStringLiteral("100,00")));
    // After a clean save the form resets for the next fee: focus returns to the fee lookup and the
    // quantity is blank.
    w->btnGravarClick();
    QVERIFY(recorder.messages().isEmpty());
    QCOMPARE(t.h.c.scalar(QStringLiteral("SELECT VL_TOTAL FROM INT_INTERNAMENTO_TAXA WHERE CD_TAXA = 10")).toDouble(),
             100.0);
    QCOMPARE(campo<TQXGrid>(*w, "grdTaxas")->rowCountShown(), 1);
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXLkpCD_TAXA"));
    QVERIFY(campo(*w, "edtQuantidade")->text().isEmpty());
    // The same fee again replaces the line.
    t.taxa(*w, 10, QStringLiteral("3"));
    w->btnGravarClick();
    QCOMPARE(campo<TQXGrid>(*w, "grdTaxas")->rowCountShown(), 1);
    // 3 × 40.00 = 120.00 overwrites the earlier 100.00 total instead of adding a second row.
    QCOMPARE(t.h.c.scalar(QStringLiteral("SELECT VL_TOTAL FROM INT_INTERNAMENTO_TAXA WHERE CD_TAXA = 10")).toDouble(),
             120.0);
    // Deleting asks first.
    campo<TQXGrid>(*w, "grdTaxas")->setCurrentRowIndex(0);
    // Yes is queued, so the PerguntaExcluir question is answered and the row leaves both the table
    // and the grid.
    recorder.answer({Dialogs::Answer::Yes});
    w->actExcluirClick();
    QCOMPARE(recorder.lastText(), AdmissionFees::PerguntaExcluir);
    QCOMPARE(t.h.count("SELECT COUNT(*) FROM INT_INTERNAMENTO_TAXA"), 0);
    QCOMPARE(campo<TQXGrid>(*w, "grdTaxas")->rowCountShown(), 0);
}

// No refusal here writes anything, and each one keeps the typed fee and quantity.
void tst_TaxasInternamento::refusalsKeepWhatWasTyped()
{
    Taxas t;
    DialogRecorder recorder;
    auto w = t.tela();
    // A SUS fee is not this insurer's.
    t.taxa(*w, 12, QStringLiteral("1"));
    QCOMPARE(recorder.lastText(), QStringLiteral("Taxa de internamento não localizada, verifique!"));
    QCOMPARE(recorder.messages().last().title, AdmissionFees::Titulo);
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXLkpCD_TAXA"));
    // Saving with the refused fee still in the lookup repeats the not-found message, so the save
    // checks the fee again rather than relying on the earlier refusal.
    w->btnGravarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("Taxa de internamento não localizada, verifique!"));
    // A quantity of 0 counts as not informed.
    t.taxa(*w, 10, QStringLiteral("0"));
    w->btnGravarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("É necessário informar uma quantidade, verifique!"));
    QCOMPARE(nomeDoFoco(), QStringLiteral("edtQuantidade"));
    QCOMPARE(t.h.count("SELECT COUNT(*) FROM INT_INTERNAMENTO_TAXA"), 0);
    // The billing is generated elsewhere while the screen is open.
    t.taxa(*w, 10, QStringLiteral("2"));
    // The flag changes in the database after the screen loaded, so the refusal only comes when
    // Gravar checks the admission again. Nothing is written, and fee 10 and quantity 2 stay in
    // their fields.
    t.h.c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET IS_FATURADO = 'G'"));
    w->btnGravarClick();
    QVERIFY(recorder.lastText().startsWith(QStringLiteral("A cobrança deste internamento já foi gerada")));
    QCOMPARE(t.h.count("SELECT COUNT(*) FROM INT_INTERNAMENTO_TAXA"), 0);
    QCOMPARE(campo(*w, "edtQuantidade")->text(), QStringLiteral("2"));
    QCOMPARE(campo<TQXLockup>(*w, "QXLkpCD_TAXA")->intCode(), 10);
}

// The fee row is stored and the admission marked billed before the screen opens. Loading must then
// show the red "generated" status, disable the editing controls and actions, and still list the
// one stored line.
void tst_TaxasInternamento::billedAdmissionIsReadOnly()
{
    Taxas t;
    AdmissionFees(t.h.c).store(t.internacao, 10, 1);
    t.h.c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET IS_FATURADO = 'G'"));
    DialogRecorder recorder;
    auto w = t.tela();
    QCOMPARE(campo<QLabel>(*w, "lblStatus")->text(), QStringLiteral("Status da fatura: Cobrança gerada!."));
    QVERIFY(campo<QLabel>(*w, "lblStatus")->styleSheet().contains(QStringLiteral("red")));
    QVERIFY(!campo<TQXLockup>(*w, "QXLkpCD_TAXA")->isEnabled());
    QVERIFY(!campo(*w, "edtQuantidade")->isEnabled());
    QVERIFY(!campo<QPushButton>(*w, "btnGravar")->isEnabled());
    QVERIFY(!w->findChild<QAction *>(QStringLiteral("actEditar"))->isEnabled());
    QVERIFY(!w->findChild<QAction *>(QStringLiteral("actExcluir"))->isEnabled());
    QCOMPARE(campo<TQXGrid>(*w, "grdTaxas")->rowCountShown(), 1);
}

// Before any load the status label shows its no-data text. A code 50 past the real admission is
// refused, focus returns to the admission field and no patient name is shown.
void tst_TaxasInternamento::unknownAdmission()
{
    Taxas t;
    DialogRecorder recorder;
    auto w = abrirTela<Tela>(t.s);
    QCOMPARE(campo<QLabel>(*w, "lblStatus")->text(), QStringLiteral("Status da fatura: Sem dados para visualizar."));
    load(*w, t.internacao + 50);
    QCOMPARE(recorder.lastText(), QStringLiteral("Código de internamento inválido, verifique!"));
    QCOMPARE(recorder.messages().last().title, QStringLiteral("Internamento!"));
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
    QVERIFY(campo(*w, "edtCliente")->text().isEmpty());
}

CORVALIS_TEST_MAIN(tst_TaxasInternamento)
#include "tst_TaxasInternamento.moc"
