/*
 * Tests the screen that overwrites the data of an admission's last movements in place, without
 * adding history. Correcao admits a patient into room 10 bed 1 three days ago at 10:00.
 * movements() reads that admission's movement rows so a test can compare them before and after
 * confirming. A test opens the screen with tela(), changes lookups or picks a bed with
 * escolherLeito, and calls btnConfirmarClick. It then checks the single recorded message, the
 * focused field, the movement rows and bed occupancy from PP_INT_GET_OCUPANTE_LEITO. A refusal
 * must leave the rows as they were and the confirm button enabled.
 */
#include "MovementScreenTest.h"
#include "MovementTestSupport.h"
#include "TestMain.h"

#include "CorrectAdmission.h"
#include "TfrmAlteraInternamento.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QPushButton>

using namespace corvalis;
using namespace corvalis::test;

namespace {

using Tela = TfrmAlteraInternamento;

// A patient in room 10, bed 1 since three days ago at 10:00.
struct Correcao
{
    Correcao()
        : h(s.db())
        , inicio(diasAtras(3))
    {
        internacao = h.admit(h.patient(QStringLiteral("ANA MARIA")), 10, 1, inicio);
    }

    std::unique_ptr<Tela> tela()
    {
        auto w = abrirTela<Tela>(s);
        loadAdmission(*w, internacao);
        return w;
    }

    // The admission's movements: kind, values and moment.
    QList<QVariantList> movements()
    {
        // Ordering by ID keeps positions fixed: index 0 is the physician movement, 1 carries the
        // sector, and 2 carries the room and bed.
        return h.c
            .select(QStringLiteral("SELECT TIPO, VALOR1, VALOR2, DT_MOVIMENTO FROM INT_INTERNAMENTOS_MOV "
                                   "WHERE CD_INTERNAMENTO = ? ORDER BY ID"),
                    {internacao})
            .rows();
    }

    TestSession s;
    Hospital h;
    QDateTime inicio;
    int internacao = 0;
};

// Shorthand for finding a TQXLockup child by object name.
TQXLockup *lookup(Tela &w, const char *name)
{
    return campo<TQXLockup>(w, name);
}

} // namespace

class tst_AlteraInternamento : public QObject
{
    Q_OBJECT
private slots:
    void correctsInPlaceEndToEnd();
    void aRoomOfAnotherSectorBringsItsSector();
    void checksInTheirOrder_data();
    void checksInTheirOrder();
    void dischargedNeedsTheConfiguration();
    void bedTakenAfterItWasChosen();
    void cancelAsksFirst();
};

void tst_AlteraInternamento::correctsInPlaceEndToEnd()
{
    Correcao c;
    DialogRecorder recorder;
    auto w = c.tela();
    QVERIFY(recorder.messages().isEmpty());
    QCOMPARE(w->windowTitle(),
             QStringLiteral("Altera Internamento - Altera dados da última movimentação, NÃO GERA HISTÓRICO DA "
                            "INTERNAÇÃO"));
    QCOMPARE(campo(*w, "QXMaskEdtDT_INTERNAMENTO")->text(), data(c.inicio));
    QCOMPARE(campo(*w, "QXMaskEdtHR_INTERNAMENTO")->text(), QStringLiteral("10:00"));
    QCOMPARE(campo(*w, "edtCliente")->text(), QStringLiteral("ANA MARIA"));
    QCOMPARE(campo(*w, "QXDBEdtBtnCD_QUARTO")->text(), QStringLiteral("10"));
    // The insurer's list waits for a name; the others list at once.
    QVERIFY(!lookup(*w, "QXLkpCD_CONVENIO")->definition().search.startOpen);
    QVERIFY(lookup(*w, "QXLkpCD_MEDICO")->definition().search.startOpen);

    // A new physician and another insurer are set, then bed 11/1 is picked. escolherLeito must
    // succeed, after which focus rests on the room field.
    lookup(*w, "QXLkpCD_MEDICO")->setCode(c.h.medico2);
    lookup(*w, "QXLkpCD_CONVENIO")->setCode(c.h.unimed);
    QVERIFY(escolherLeito(*w, 11, 1));
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXDBEdtBtnCD_QUARTO"));
    w->btnConfirmarClick();
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), QStringLiteral("Alteração concluída!"));
    QCOMPARE(recorder.messages().last().icon, Dialogs::Icon::Information);

    // Overwritten in place, keeping their moments: no history added.
    const QList<QVariantList> movs = c.movements();
    // Still three rows, each keeping its original moment.
    QCOMPARE(movs.size(), 3);
    QCOMPARE(movs.at(0),
             (QVariantList {QStringLiteral("M"), c.h.medico2, QVariant(QMetaType(QMetaType::Int)), c.inicio}));
    QCOMPARE(movs.at(2), (QVariantList {QStringLiteral("L"), 11, 1, c.inicio}));
    QCOMPARE(c.h.count("SELECT CD_CONVENIO FROM INT_INTERNAMENTOS"), c.h.unimed);
    // The patient was in 11/1 from the start, and 10/1 was free.
    const QDateTime depois = c.inicio.addSecs(3600);
    QCOMPARE(c.h.c.scalar(QStringLiteral("SELECT CD_INTERNAMENTO FROM PP_INT_GET_OCUPANTE_LEITO(11, 1, ?)"), {depois})
                 .toInt(),
             c.internacao);
    QVERIFY(c.h.c.scalar(QStringLiteral("SELECT CD_INTERNAMENTO FROM PP_INT_GET_OCUPANTE_LEITO(10, 1, ?)"), {depois})
                .isNull());

    QCOMPARE(lookup(*w, "QXDBEdtBtnCD_INTERNAMENTO")->intCode(), 0);
    QVERIFY(campo(*w, "edtCliente")->text().isEmpty());
    // After success the screen resets and the date field shows today.
    QCOMPARE(campo(*w, "QXMaskEdtDT_INTERNAMENTO")->text(), data(QDateTime::currentDateTime()));
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
}

// The sector in force is always the room's: the bed chosen in a room of
// another sector brings that sector, and the correction keeps the two in step.
void tst_AlteraInternamento::aRoomOfAnotherSectorBringsItsSector()
{
    Correcao c;
    DialogRecorder recorder;
    auto w = c.tela();
    QCOMPARE(lookup(*w, "QXLkpCD_SETOR")->intCode(), c.h.setor);
    QVERIFY(escolherLeito(*w, 20, 1));
    // Picking room 20 switches the sector lookup to the other sector without the test touching it.
    QCOMPARE(lookup(*w, "QXLkpCD_SETOR")->intCode(), c.h.outro);
    w->btnConfirmarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("Alteração concluída!"));
    const QList<QVariantList> movs = c.movements();
    // The sector movement and the room movement are both written with the new values.
    QCOMPARE(movs.at(1).at(1).toInt(), c.h.outro);
    QCOMPARE(movs.at(2).at(1).toInt(), 20);
}

// Row numbers give the order of the checks. For the QXLkp rows, the case text is the lookup's
// object name, which the test clears directly.
void tst_AlteraInternamento::checksInTheirOrder_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("foco");
    const QString atencao = QStringLiteral("Atenção");
    QTest::newRow("1 no admission") << "internacao"
                                    << "Informe o código da internação" << atencao << "QXDBEdtBtnCD_INTERNAMENTO";
    QTest::newRow("billed") << "faturado"
                            << "Este atendimento encontra-se FATURADO, portanto não pode ser alterado, verifique!"
                            << "Atendimento já faturado!"
                            << "QXDBEdtBtnCD_INTERNAMENTO";
    QTest::newRow("2 discharged") << "alta"
                                  << "Esta internação já recebeu alta, não deve ser alterada" << atencao
                                  << "QXDBEdtBtnCD_INTERNAMENTO";
    QTest::newRow("3 no insurer") << "QXLkpCD_CONVENIO"
                                  << "Informe o código do convênio" << atencao << "QXLkpCD_CONVENIO";
    QTest::newRow("4 no specialty") << "QXLkpCD_ESPECIALIDADE"
                                    << "Informe o código do especialidade" << atencao << "QXLkpCD_ESPECIALIDADE";
    QTest::newRow("5 no physician") << "QXLkpCD_MEDICO"
                                    << "Informe o código do médico" << atencao << "QXLkpCD_MEDICO";
    QTest::newRow("6 no sector") << "QXLkpCD_SETOR"
                                 << "Informe o código do setor" << atencao << "QXLkpCD_SETOR";
    QTest::newRow("7 no room") << "quarto"
                               << "Informe o código do quarto" << atencao << "QXDBEdtBtnCD_QUARTO";
    // A missing bed puts focus on the room field, not on the bed field.
    QTest::newRow("8 no bed") << "leito"
                              << "Informe o leito" << atencao << "QXDBEdtBtnCD_QUARTO";
    QTest::newRow("10 no such bed") << "inexistente"
                                    << "Quarto e leito não encontrados para a data informada na alteração, verifique!"
                                    << atencao << "QXDBEdtBtnCD_QUARTO";
    // Free now, but not when it would have held the patient.
    QTest::newRow("11 occupied at the start")
        << "ocupado"
        << "Este leito encontra-se OCUPADO, escolha outro" << atencao << "QXDBEdtBtnCD_QUARTO";
    // No focus is given for the invalid date, so the test skips the focus check for that row.
    QTest::newRow("12 invalid date") << "data"
                                     << "A data do internamento é invalida" << atencao << "";
    QTest::newRow("13 invalid time") << "hora"
                                     << "A hora do internamento é inválida" << atencao << "QXMaskEdtHR_INTERNAMENTO";
    QTest::newRow("unknown sector") << "setor inexistente"
                                    << "Setor não cadastrado" << atencao << "QXLkpCD_SETOR";
}

void tst_AlteraInternamento::checksInTheirOrder()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    QFETCH(QString, titulo);
    QFETCH(QString, foco);
    Correcao c;
    // Discharged five minutes ago without the configuration flag, so the screen refuses;
    // dischargedNeedsTheConfiguration shows the flag allowing it.
    if (caso == u"alta")
        DischargePatient(*c.h.conecta, 1).confirm(c.h.alta(c.internacao, minutosAtras(5)));
    else if (caso == u"ocupado") {
        // Another patient held bed 10/2 from four days ago until one day ago. The bed is free now
        // but was taken three days ago, when this admission started.
        const int outro = c.h.admit(c.h.patient(), 10, 2, diasAtras(4));
        DischargePatient(*c.h.conecta, 1).confirm(c.h.alta(outro, diasAtras(1)));
    }
    DialogRecorder recorder;
    auto w = c.tela();
    // Billing is set after the screen loaded, so the refusal comes from confirm.
    if (caso == u"faturado")
        c.h.c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET IS_FATURADO = 'T'"));
    else if (caso == u"internacao")
        lookup(*w, "QXDBEdtBtnCD_INTERNAMENTO")->codeEdit()->clear();
    else if (caso.startsWith(u"QXLkp"))
        lookup(*w, caso.toLatin1().constData())->clear();
    else if (caso == u"quarto")
        QTest::keyClick(campo(*w, "QXDBEdtBtnCD_QUARTO"), Qt::Key_Delete);
    else if (caso == u"leito")
        campo(*w, "QXDBEdtBtnLEITO")->clear();
    else if (caso == u"inexistente")
        campo(*w, "QXDBEdtBtnCD_QUARTO")->setText(QStringLiteral("77"));
    else if (caso == u"ocupado")
        QVERIFY(escolherLeito(*w, 10, 2));
    else if (caso == u"data")
        campo(*w, "QXMaskEdtDT_INTERNAMENTO")->setText(QStringLiteral("31/02/2026"));
    else if (caso == u"hora")
        campo(*w, "QXMaskEdtHR_INTERNAMENTO")->setText(QStringLiteral("25:10"));
    else if (caso == u"setor inexistente")
        lookup(*w, "QXLkpCD_SETOR")->setCode(999);
    const QList<QVariantList> antes = c.movements();
    recorder.clear();
    w->btnConfirmarClick();
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), mensagem);
    QCOMPARE(recorder.messages().last().title, titulo);
    QCOMPARE(recorder.messages().last().icon,
             titulo == u"Atenção" ? Dialogs::Icon::Warning : Dialogs::Icon::Information);
    if (!foco.isEmpty())
        QCOMPARE(nomeDoFoco(), foco);
    QCOMPARE(c.movements(), antes);
    // The insurer stays 1 after every refusal.
    QCOMPARE(c.h.count("SELECT CD_CONVENIO FROM INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ?", {c.internacao}), 1);
    QVERIFY(campo<QPushButton>(*w, "btnConfirmar")->isEnabled());
}

// With the flag at "T", a discharged admission can be corrected: the physician movement is
// overwritten and no row is added.
void tst_AlteraInternamento::dischargedNeedsTheConfiguration()
{
    Correcao c;
    DischargePatient(*c.h.conecta, 1).confirm(c.h.alta(c.internacao, minutosAtras(5)));
    c.h.config(QStringLiteral("FL_ALTERA_MEDICO_INT_APOS_ALTA"), QStringLiteral("T"));
    DialogRecorder recorder;
    auto w = c.tela();
    lookup(*w, "QXLkpCD_MEDICO")->setCode(c.h.medico2);
    w->btnConfirmarClick();
    QCOMPARE(recorder.lastText(), CorrectAdmission::MensagemSucesso);
    QCOMPARE(c.movements().at(0).at(1).toInt(), c.h.medico2);
    QCOMPARE(c.movements().size(), 3);
}

// The bed was free when the clerk chose it; another desk put a patient in
// it before the clerk confirmed. The patient's stay would overlap: refused
// where the correction is written.
void tst_AlteraInternamento::bedTakenAfterItWasChosen()
{
    Correcao c;
    DialogRecorder recorder;
    auto w = c.tela();
    // Bed 11/1 is free when chosen, but the new admission into it starts now, inside the three
    // days this stay would cover. Confirm therefore refuses with the same message as the occupied
    // check.
    QVERIFY(escolherLeito(*w, 11, 1));
    c.h.admit(c.h.patient(), 11, 1, minutosAtras(0));
    const QList<QVariantList> antes = c.movements();
    w->btnConfirmarClick();
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), QStringLiteral("Este leito encontra-se OCUPADO, escolha outro"));
    QCOMPARE(recorder.messages().last().icon, Dialogs::Icon::Warning);
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXDBEdtBtnCD_QUARTO"));
    QCOMPARE(c.movements(), antes);
    // The patient stays loaded, so another bed can be picked and confirmed.
    QCOMPARE(campo(*w, "edtCliente")->text(), QStringLiteral("ANA MARIA"));
}

void tst_AlteraInternamento::cancelAsksFirst()
{
    Correcao c;
    DialogRecorder recorder;
    auto w = c.tela();
    lookup(*w, "QXLkpCD_MEDICO")->setCode(c.h.medico2);
    // Answering No keeps the changed physician. Answering Yes clears the lookups and returns
    // focus, while the stored physician remains the original.
    recorder.answer({Dialogs::Answer::No});
    w->btnCancelarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("Confirma o cancelamento da alteração?"));
    QVERIFY(recorder.messages().last().question);
    QCOMPARE(lookup(*w, "QXLkpCD_MEDICO")->intCode(), c.h.medico2);
    recorder.answer({Dialogs::Answer::Yes});
    w->btnCancelarClick();
    QCOMPARE(lookup(*w, "QXLkpCD_MEDICO")->intCode(), 0);
    QCOMPARE(lookup(*w, "QXDBEdtBtnCD_INTERNAMENTO")->intCode(), 0);
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
    QCOMPARE(c.movements().at(0).at(1).toInt(), c.h.medico);
}

// The test class is declared in this .cpp, so its moc output is included right after.
CORVALIS_TEST_MAIN(tst_AlteraInternamento)
#include "tst_AlteraInternamento.moc"
