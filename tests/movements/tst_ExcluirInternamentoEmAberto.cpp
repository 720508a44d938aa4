/*
 * Tests the screen that cancels an open admission, TfrmExcluirInternamentoEmAberto. Each test
 * builds a fresh Cancelamento fixture holding one admitted patient and one fee definition, then
 * opens the screen with an admission loaded. It presses the screen's buttons while a
 * DialogRecorder captures and answers each message box. The tests then check the dialogs, the rows
 * in INT_ALTAS and INT_INTERNAMENTOS, the focused widget and the fields. The recorder is mostly
 * created before tela() so that messages raised while loading are recorded too, and
 * checksInTheirOrder clears it again before the click.
 */
#include "MovementScreenTest.h"
#include "MovementTestSupport.h"
#include "TestMain.h"

#include "AdmissionMovements.h"
#include "CancelOpenAdmission.h"
#include "TfrmExcluirInternamentoEmAberto.h"
#include "ui/controls/TQXLockup.h"

#include <QLabel>
#include <QPushButton>

using namespace corvalis;
using namespace corvalis::test;

namespace {

using Tela = TfrmExcluirInternamentoEmAberto;

// A patient in room 10, bed 1 since yesterday at 08:00.
struct Cancelamento
{
    // s is declared before h, so it is constructed first and s.db() is ready when h is
    // initialised; swapping the two fields would hand h an unconstructed session.
    Cancelamento()
        : h(s.db())
    {
        // The returned admission code is kept in internacao, which tela() loads by default and the
        // queries below filter on.
        internacao = h.admit(h.patient(QStringLiteral("JOÃO D'ÁVILA")), 10, 1, diasAtras(1, 8, 0));
        // Fee code 1 is the one the "taxa" and "ambos" rows of checksInTheirOrder link to the
        // admission through INT_INTERNAMENTO_TAXA, so that row must exist first.
        h.c.execute(QStringLiteral("INSERT INTO INT_TAXAS_INTERNAMENTO (CD_TAXA, NM_TAXA, VL_TAXA, CD_CONVENIO) "
                                   "VALUES (1, 'Diária de acompanhante', 45.5, 1)"));
    }

    // A negative codigo, the default, loads the fixture's own admission; 0 or any other code is
    // loaded as given, which is how checksInTheirOrder gets a blank screen (0) or an unknown one
    // (internacao + 50).
    std::unique_ptr<Tela> tela(int codigo = -1)
    {
        auto w = abrirTela<Tela>(s);
        loadAdmission(*w, codigo < 0 ? internacao : codigo);
        return w;
    }

    // Counts every discharge row, not only this admission's; tests compare it before and after an
    // action to show that nothing was written.
    int altas() { return h.count("SELECT COUNT(*) FROM INT_ALTAS"); }

    TestSession s;
    Hospital h;
    int internacao = 0;
};

// Shared by the "consumo" and "ambos" rows: when both consumption and fees exist, this consumption
// text is the one expected, so consumption is checked first.
QString consumo()
{
    return QStringLiteral("Existe consumo de material e medicamento para este internamento.\r\n\r\nNão pode ser "
                          "cancelado!\r\n\r\nVerifique!");
}

} // namespace

class tst_ExcluirInternamentoEmAberto : public QObject
{
    Q_OBJECT
private slots:
    void cancelsEndToEnd();
    void answeringNoWritesNothing();
    void checksInTheirOrder_data();
    void checksInTheirOrder();
    void billedAdmissionIsRefusedOnLoading();
    void abandonAsksFirst();
};

void tst_ExcluirInternamentoEmAberto::cancelsEndToEnd()
{
    Cancelamento c;
    DialogRecorder recorder;
    auto w = c.tela();
    // Loading a valid, unbilled admission raises no dialog at all.
    QVERIFY(recorder.messages().isEmpty());
    QCOMPARE(w->windowTitle(), QStringLiteral("Cancelamento de internamentos em aberto"));
    QCOMPARE(campo<QLabel>(*w, "lblBanner")->text(),
             QStringLiteral("Cancelamento de internamentos que ainda não foram concluídas."));
    QCOMPARE(campo(*w, "edtCliente")->text(), QStringLiteral("JOÃO D'ÁVILA"));
    QCOMPARE(campo(*w, "edtMedico")->text(), QStringLiteral("Dr. Álvaro D'Ávila"));
    QCOMPARE(campo(*w, "edtSetor")->text(), QStringLiteral("Ala S"));
    QCOMPARE(campo(*w, "edtQuarto")->text(), QStringLiteral("10"));
    QCOMPARE(campo(*w, "edtLeito")->text(), QStringLiteral("1"));
    QCOMPARE(campo(*w, "edtDtInternacao")->text(), diasAtras(1, 8, 0).toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    QCOMPARE(campo<QPushButton>(*w, "btnConfirmar")->text(), QStringLiteral("Confirmar cancelamento"));

    recorder.answer({Dialogs::Answer::Yes});
    // Drops the milliseconds from the lower bound, so a DT_ALTA stored without milliseconds in the
    // same second still passes the momento >= antes check: at 10:15:30.742, antes becomes
    // 10:15:30.000.
    const QDateTime antes = QDateTime::currentDateTime().addMSecs(-QTime::currentTime().msec());
    w->btnConfirmarClick();
    // Exactly two messages are expected: the confirmation question, answered Yes, and the success
    // notice; any extra warning would make the count 3.
    QCOMPARE(recorder.messages().size(), 2);
    QVERIFY(recorder.messages().first().question);
    QCOMPARE(recorder.messages().first().text, QStringLiteral("Tem certeza que deseja cancelar este internamento?"));
    QCOMPARE(recorder.lastText(), QStringLiteral("Cancelamento concluído com sucesso!"));
    QCOMPARE(recorder.messages().last().icon, Dialogs::Icon::Information);

    const RowSet alta = c.h.c.select(QStringLiteral("SELECT TIPO_ALTA, CD_TIPO_ALTA, TP_INTERNAMENTO, DT_ALTA, CD_LOG "
                                                    "FROM INT_ALTAS WHERE CD_INTERNAMENTO = ?"),
                                     {c.internacao});
    QCOMPARE(alta.size(), 1);
    // The discharge row must carry TIPO_ALTA "A", CD_TIPO_ALTA 12 and TP_INTERNAMENTO "C"; the
    // same "C" is expected again on the admission row below.
    QCOMPARE(alta.value(0, 0).toString(), QStringLiteral("A"));
    QCOMPARE(alta.value(0, 1).toInt(), 12);
    QCOMPARE(alta.value(0, 2).toString(), QStringLiteral("C"));
    const QDateTime momento = alta.value(0, 3).toDateTime();
    QVERIFY(momento >= antes && momento <= QDateTime::currentDateTime());
    // Only a positive log code is required, not a particular value.
    QVERIFY(alta.value(0, 4).toInt() > 0);
    const RowSet i = c.h.c.select(
        QStringLiteral("SELECT TP_INTERNAMENTO, DT_ALTA FROM INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ?"),
        {c.internacao});
    QCOMPARE(i.value(0, 0).toString(), QStringLiteral("C"));
    // The admission's DT_ALTA must equal the discharge moment passed through
    // AdmissionMovements::toMinute, so the two tables are compared at different precision.
    QCOMPARE(i.value(0, 1).toDateTime(), AdmissionMovements::toMinute(momento));
    // The bed is free again.
    QVERIFY(c.h.c
                .scalar(QStringLiteral("SELECT CD_INTERNAMENTO FROM PP_INT_GET_OCUPANTE_LEITO(10, 1, ?)"),
                        {QDateTime::currentDateTime()})
                .isNull());

    // A blank screen waits for the next one.
    QCOMPARE(campo<TQXLockup>(*w, "QXDBEdtBtnCD_INTERNAMENTO")->intCode(), 0);
    // After a successful cancellation the patient fields are emptied, the focus is back on the
    // code lookup and the confirm button stays usable for the next admission.
    QVERIFY(campo(*w, "edtCliente")->text().isEmpty());
    QVERIFY(campo(*w, "edtDtInternacao")->text().isEmpty());
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
    QVERIFY(campo<QPushButton>(*w, "btnConfirmar")->isEnabled());
}

void tst_ExcluirInternamentoEmAberto::answeringNoWritesNothing()
{
    Cancelamento c;
    DialogRecorder recorder;
    auto w = c.tela();
    // Without an answer the question stays at No.
    w->btnConfirmarClick();
    // Only the question appears: with No, neither a success message nor any write follows.
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), CancelOpenAdmission::Pergunta);
    QCOMPARE(c.altas(), 0);
    // The admission keeps type "I" and no discharge row exists, so nothing was written.
    QCOMPARE(c.h.c.scalar(QStringLiteral("SELECT TP_INTERNAMENTO FROM INT_INTERNAMENTOS")).toString(),
             QStringLiteral("I"));
    QCOMPARE(campo(*w, "edtCliente")->text(), QStringLiteral("JOÃO D'ÁVILA"));
}

void tst_ExcluirInternamentoEmAberto::checksInTheirOrder_data()
{
    // The icon is stored as an int and compared through int(...) in checksInTheirOrder.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<int>("icone");
    const int aviso = int(Dialogs::Icon::Warning);
    const int informacao = int(Dialogs::Icon::Information);
    // "branco" loads code 0 and "inexistente" loads a code 50 above the fixture's; both are
    // refused at confirmation with a warning.
    QTest::newRow("no admission") << "branco"
                                  << "Informe o código da internação"
                                  << "Atenção" << aviso;
    QTest::newRow("unknown") << "inexistente"
                             << "Internação não encontrada !"
                             << "Atenção" << aviso;
    QTest::newRow("billed") << "faturado"
                            << "Este atendimento encontra-se FATURADO, portanto não pode ser excluído, verifique!"
                            << "Atendimento já faturado!" << informacao;
    QTest::newRow("1 consumption") << "consumo" << consumo() << "Internamento com movimento!" << informacao;
    // "ambos" inserts both a consumption and a fee, yet expects the consumption text, which fixes
    // the order of these two checks.
    QTest::newRow("1 consumption before fees") << "ambos" << consumo() << "Internamento com movimento!" << informacao;
    QTest::newRow("2 fees") << "taxa"
                            << "Existem taxas para este internamento.\r\n\r\nNão pode ser cancelado!\r\n\r\nVerifique!"
                            << "Internamento com movimento!" << informacao;
    // "alta" discharges the admission before the screen opens, so the refusal is for an admission
    // already concluded.
    QTest::newRow("already concluded") << "alta"
                                       << "Esta internação já foi concluída!"
                                       << "Atenção" << aviso;
}

void tst_ExcluirInternamentoEmAberto::checksInTheirOrder()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    QFETCH(QString, titulo);
    QFETCH(int, icone);
    Cancelamento c;
    Connection &db = c.h.c;
    // Each case adds only its own blocking condition to the otherwise cancellable fixture, before
    // the screen loads it.
    if (caso == u"faturado")
        db.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET IS_FATURADO = 'T'"));
    if (caso == u"consumo" || caso == u"ambos")
        db.execute(QStringLiteral("INSERT INTO ESTMOVIMENTOS (CONTROL, INTERNACAO) VALUES (1, ?)"), {c.internacao});
    if (caso == u"taxa" || caso == u"ambos")
        db.execute(QStringLiteral("INSERT INTO INT_INTERNAMENTO_TAXA (CD_INTERNAMENTO, CD_TAXA, QUANTIDADE, "
                                  "VL_UNITARIO, VL_TOTAL) VALUES (?, 1, 2, 45.5, 91)"),
                   {c.internacao});
    if (caso == u"alta")
        DischargePatient(*c.h.conecta, 1).confirm(c.h.alta(c.internacao, minutosAtras(3)));
    DialogRecorder recorder;
    // A code of 0 leaves the screen blank, and internacao + 50 is a code that no fixture admission
    // is expected to have.
    auto w = c.tela(caso == u"branco" ? 0 : caso == u"inexistente" ? c.internacao + 50 : c.internacao);
    // Counted after loading, so the discharge written for "alta" is part of the baseline and only
    // a write made by the click would change it.
    const int altas = c.altas();
    // Drops messages raised while loading, such as the billed warning, so only the click's
    // messages are counted; Yes is then queued, so a check that let the case through would go on
    // to write and break the altas comparison.
    recorder.clear();
    recorder.answer({Dialogs::Answer::Yes});
    w->btnConfirmarClick();
    QCOMPARE(recorder.messages().size(), 1); // refused before the question
    QCOMPARE(recorder.lastText(), mensagem);
    QCOMPARE(recorder.messages().last().title, titulo);
    QCOMPARE(int(recorder.messages().last().icon), icone);
    // Every refusal sends the focus back to the admission code lookup.
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
    QCOMPARE(c.altas(), altas);
    QVERIFY(campo<QPushButton>(*w, "btnConfirmar")->isEnabled());
}

void tst_ExcluirInternamentoEmAberto::billedAdmissionIsRefusedOnLoading()
{
    Cancelamento c;
    // IS_FATURADO 'G', a value other than the 'T' used in checksInTheirOrder, must also count as
    // billed, and here the refusal is expected while loading rather than on confirmation.
    c.h.c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET IS_FATURADO = 'G'"));
    DialogRecorder recorder;
    auto w = c.tela();
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(),
             QStringLiteral("Este atendimento encontra-se FATURADO, portanto não pode ser excluído, verifique!"));
    QCOMPARE(recorder.messages().last().title, QStringLiteral("Atendimento já faturado!"));
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
    // It is shown all the same.
    QCOMPARE(campo(*w, "edtCliente")->text(), QStringLiteral("JOÃO D'ÁVILA"));

    recorder.clear();
    // An unknown code loaded afterwards shows the "not found" warning, keeps the typed code in the
    // lookup and empties the patient fields, unlike the billed case, which keeps them filled.
    loadAdmission(*w, c.internacao + 7);
    QCOMPARE(recorder.lastText(), QStringLiteral("Internação não encontrada !"));
    QCOMPARE(campo<TQXLockup>(*w, "QXDBEdtBtnCD_INTERNAMENTO")->intCode(), c.internacao + 7);
    QVERIFY(campo(*w, "edtCliente")->text().isEmpty());
}

void tst_ExcluirInternamentoEmAberto::abandonAsksFirst()
{
    Cancelamento c;
    DialogRecorder recorder;
    auto w = c.tela();
    // Answering No keeps the loaded admission on screen; only the later Yes clears it.
    recorder.answer({Dialogs::Answer::No});
    w->btnCancelarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("Deseja abandonar as alterações?"));
    QVERIFY(recorder.messages().last().question);
    QCOMPARE(campo(*w, "edtCliente")->text(), QStringLiteral("JOÃO D'ÁVILA"));
    recorder.answer({Dialogs::Answer::Yes});
    w->btnCancelarClick();
    // Abandoning with Yes empties the screen and refocuses the code lookup, and no discharge row
    // is written either way.
    QVERIFY(campo(*w, "edtCliente")->text().isEmpty());
    QCOMPARE(campo<TQXLockup>(*w, "QXDBEdtBtnCD_INTERNAMENTO")->intCode(), 0);
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
    QCOMPARE(c.altas(), 0);
}

// The test class is handed to CORVALIS_TEST_MAIN; the .moc include that follows is needed because
// the Q_OBJECT class is defined in this .cpp.
CORVALIS_TEST_MAIN(tst_ExcluirInternamentoEmAberto)
#include "tst_ExcluirInternamentoEmAberto.moc"
