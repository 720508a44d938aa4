/*
 * Tests the admission-complement screen. It loads an admission by its code, takes the diagnoses,
 * the SUS procedure, the regime and the character of the admission, and on confirmation writes
 * INT_INTERNAMENTOS_AUX plus a SUS billing item before blanking itself again. Complemento seeds a
 * male patient admitted yesterday, four CID codes each tagged with a TP_SEXO value, and one
 * procedure linked to A09. Each test creates the fixture and a DialogRecorder before it opens the
 * screen, so every message box is captured rather than shown, and it then checks messages, focus,
 * widget state and the stored rows.
 */
#include "MovementScreenTest.h"
#include "MovementTestSupport.h"
#include "TestMain.h"

#include "ComplementaryData.h"
#include "TfrmComplementaDadosInternacao.h"
#include "ui/controls/TQXLockup.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace corvalis;
using namespace corvalis::test;

namespace {

using Tela = TfrmComplementaDadosInternacao;

// Types the admission code into its field and leaves it.
void load(Tela &w, int internacao)
{
    // Setting the code alone loads nothing. Calling the exit handler is what runs the lookup, just
    // as leaving the field would.
    campo<TQXLockup>(w, "QXDBEdtBtnCD_INTERNAMENTO")->setCode(internacao);
    w.QXDBEdtBtnCD_INTERNAMENTOExit();
}

// A man admitted yesterday under SUS; the diagnoses and procedure it may
// take in the competence in force.
struct Complemento
{
    // h is built from s.db(), which works only because s is declared before h. Reordering those
    // fields would hand h an unbuilt session.
    Complemento()
        : h(s.db())
    {
        const int paciente = h.patient(QStringLiteral("JOSÉ DAS COUVES"));
        // The patient is made male so that O80, the only code seeded with TP_SEXO 'F', is refused
        // with "Sexo inválido!" in requiredListsInOrder.
        h.c.execute(QStringLiteral("UPDATE CLIENTES SET SEXO = 'MASCULINO' WHERE REGISTRO = ?"), {paciente});
        internacao = h.admit(paciente, 10, 1, diasAtras(1, 8, 0));
        // Each pair is a CID code and its TP_SEXO value.
        const char *cids[][2] = {{"A09", "I"}, {"S72", "I"}, {"O80", "F"}, {"W19", "I"}};
        for (const auto &cid : cids)
            h.c.execute(
                QStringLiteral("INSERT INTO SUN_TB_CID (CO_CID, NO_CID, TP_SEXO, FL_STATUS) VALUES (?, ?, ?, 'T')"),
                {QString::fromLatin1(cid[0]), QStringLiteral("CID %1").arg(QString::fromLatin1(cid[0])),
                 QString::fromLatin1(cid[1])});
        // Links A09 to the procedure that completesAnAdmission enters after choosing A09.
        h.f.susCode(QStringLiteral("A09"), QStringLiteral("0303010037"));
    }
    std::unique_ptr<Tela> tela()
    {
        auto w = abrirTela<Tela>(s);
        load(*w, internacao);
        return w;
    }
    void cid(Tela &w, const char *field, const QString &code)
    {
        auto *l = campo<TQXLockup>(w, field);
        l->setCode(code);
        // Passing false to FindRecord is how this fixture triggers the field's check. The test
        // then reads whatever message was recorded.
        l->FindRecord(false); // leaving the field runs its check
    }
    TestSession s;
    Hospital h;
    int internacao = 0;
};

} // namespace

class tst_ComplementaDadosInternacao : public QObject
{
    Q_OBJECT
private slots:
    void completesAnAdmission();
    void requiredListsInOrder();
    void diagnosisRulesOnTheScreen();
    void unknownAdmission();
};

void tst_ComplementaDadosInternacao::completesAnAdmission()
{
    Complemento c;
    DialogRecorder recorder;
    auto w = c.tela();
    QCOMPARE(w->windowTitle(), QStringLiteral("Complementa dados Internação"));
    QCOMPARE(campo<QLabel>(*w, "lblProcedimento")->text(), QStringLiteral("Procedimento SUS"));
    QCOMPARE(campo<QLabel>(*w, "lblGuias")->text(), QStringLiteral("Número de guias: 0."));
    // The death fields start disabled on a freshly loaded admission.
    QVERIFY(!campo<TQXLockup>(*w, "QXLkpCID10_OBITO")->isEnabled());
    QVERIFY(!campo<QComboBox>(*w, "cbxObitoMulher")->isEnabled());
    c.cid(*w, "QXLkpCID10_1", QStringLiteral("A09"));
    auto *proc = campo<TQXLockup>(*w, "QXLkpCD_PROCEDIMENTO");
    proc->setCode(QStringLiteral("0303010037"));
    proc->FindRecord(false);
    // The stored values show how these indexes are saved: regime index 1 becomes "1" and character
    // index 2 becomes "E".
    campo<QComboBox>(*w, "cbxRegimeInternacao")->setCurrentIndex(1);
    campo<QComboBox>(*w, "cbxCaraterInternacao")->setCurrentIndex(2);
    w->btnConfirmarClick();
    // Any message at all counts as a failure, and QVERIFY2 prints the last one to explain it.
    QVERIFY2(recorder.messages().isEmpty(), qPrintable(recorder.lastText()));
    const RowSet aux = c.h.c.select(QStringLiteral("SELECT CID10_1, REGIME_INTERNACAO, CARATER_INTERNACAO "
                                                   "FROM INT_INTERNAMENTOS_AUX WHERE CD_INTERNAMENTO = ?"),
                                    {c.internacao});
    QCOMPARE(aux.value(0, 0).toString(), QStringLiteral("A09"));
    QCOMPARE(aux.value(0, 1).toString(), QStringLiteral("1"));
    QCOMPARE(aux.value(0, 2).toString(), QStringLiteral("E"));
    // Confirming also writes exactly one SUS billing item for the chosen procedure.
    QCOMPARE(c.h.count("SELECT COUNT(*) FROM FAT_FATURAMENTO_ITENS_SUS WHERE CD_PROCEDIMENTO = '0303010037'"), 1);
    // The screen is blank again.
    QCOMPARE(campo<TQXLockup>(*w, "QXDBEdtBtnCD_INTERNAMENTO")->intCode(), 0);
    // After a successful save, focus returns to the admission field, ready for the next code.
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
    // Loading it again shows what was stored.
    load(*w, c.internacao);
    // A reload shows the stored character and procedure, not defaults.
    QCOMPARE(campo<QComboBox>(*w, "cbxCaraterInternacao")->currentIndex(), 2);
    QCOMPARE(campo<TQXLockup>(*w, "QXLkpCD_PROCEDIMENTO")->code().toString(), QStringLiteral("0303010037"));
}

void tst_ComplementaDadosInternacao::requiredListsInOrder()
{
    Complemento c;
    DialogRecorder recorder;
    auto w = c.tela();
    w->btnConfirmarClick();
    // Regime is checked before character, so a fully blank screen reports the regime first.
    QCOMPARE(recorder.lastText(), QStringLiteral("É necessário informar o Regime de Internação, verifique!"));
    QCOMPARE(recorder.messages().last().title, ComplementaryData::TituloInconsistente);
    // The list is dropped down for the choice, and keeps the focus once closed.
    QTRY_VERIFY(campo<QComboBox>(*w, "cbxRegimeInternacao")->view()->isVisible());
    campo<QComboBox>(*w, "cbxRegimeInternacao")->hidePopup();
    QCOMPARE(nomeDoFoco(), QStringLiteral("cbxRegimeInternacao"));
    campo<QComboBox>(*w, "cbxRegimeInternacao")->setCurrentIndex(1);
    w->btnConfirmarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("É necessário informar o Caráter de Internação, verifique!"));
    // The list is dropped down for the choice, and keeps the focus once closed.
    QTRY_VERIFY(campo<QComboBox>(*w, "cbxCaraterInternacao")->view()->isVisible());
    campo<QComboBox>(*w, "cbxCaraterInternacao")->hidePopup();
    QCOMPARE(nomeDoFoco(), QStringLiteral("cbxCaraterInternacao"));
    // Neither refusal writes anything.
    QCOMPARE(c.h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_AUX"), 0);
    // A code refused on leaving its field is refused again at confirmation,
    // and what was typed stays.
    campo<QComboBox>(*w, "cbxCaraterInternacao")->setCurrentIndex(1);
    // With regime and character filled in, the only remaining fault is the CID that is refused for
    // the patient's sex.
    c.cid(*w, "QXLkpCID10_1", QStringLiteral("O80"));
    QCOMPARE(recorder.messages().last().title, QStringLiteral("Sexo inválido!"));
    w->btnConfirmarClick();
    // Confirmation runs the CID check again and returns focus to the faulty field.
    QCOMPARE(recorder.messages().last().title, QStringLiteral("Sexo inválido!"));
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXLkpCID10_1"));
    QCOMPARE(c.h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_AUX"), 0);
    // A refusal keeps both the rejected code and the other choices.
    QCOMPARE(campo<TQXLockup>(*w, "QXLkpCID10_1")->code().toString(), QStringLiteral("O80"));
    QCOMPARE(campo<QComboBox>(*w, "cbxRegimeInternacao")->currentIndex(), 1);
}

void tst_ComplementaDadosInternacao::diagnosisRulesOnTheScreen()
{
    Complemento c;
    DialogRecorder recorder;
    auto w = c.tela();
    // Entering a first diagnosis enables the second field and moves focus to it.
    c.cid(*w, "QXLkpCID10_1", QStringLiteral("S72"));
    QVERIFY(campo<TQXLockup>(*w, "QXLkpCID10_2")->isEnabled());
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXLkpCID10_2"));
    // The second field refuses S72 even though the first accepted it, but it accepts W19.
    c.cid(*w, "QXLkpCID10_2", QStringLiteral("S72"));
    QCOMPARE(recorder.lastText(), QStringLiteral("CID não localizado, verifique!"));
    c.cid(*w, "QXLkpCID10_2", QStringLiteral("W19"));
    // Switching the first diagnosis to A09 disables the second field and clears the code it held.
    c.cid(*w, "QXLkpCID10_1", QStringLiteral("A09"));
    QVERIFY(!campo<TQXLockup>(*w, "QXLkpCID10_2")->isEnabled());
    QVERIFY(campo<TQXLockup>(*w, "QXLkpCID10_2")->code().toString().isEmpty());
}

void tst_ComplementaDadosInternacao::unknownAdmission()
{
    Complemento c;
    DialogRecorder recorder;
    auto w = abrirTela<Tela>(c.s);
    // The fixture creates only this one admission, so an offset of 40 gives a code that matches
    // nothing.
    load(*w, c.internacao + 40);
    QCOMPARE(recorder.lastText(), QStringLiteral("Internamento não localizado, verifique!"));
    QCOMPARE(recorder.messages().last().icon, Dialogs::Icon::Warning);
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
    // After the warning the code is cleared and focus returns to it.
    QCOMPARE(campo<TQXLockup>(*w, "QXDBEdtBtnCD_INTERNAMENTO")->intCode(), 0);
    // Confirming the blank screen writes nothing.
    campo<QComboBox>(*w, "cbxRegimeInternacao")->setCurrentIndex(1);
    campo<QComboBox>(*w, "cbxCaraterInternacao")->setCurrentIndex(1);
    // With no admission loaded, confirmation stops at the same message even though regime and
    // character are chosen.
    w->btnConfirmarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("Internamento não localizado, verifique!"));
    QCOMPARE(c.h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_AUX"), 0);
}

CORVALIS_TEST_MAIN(tst_ComplementaDadosInternacao)
#include "tst_ComplementaDadosInternacao.moc"
