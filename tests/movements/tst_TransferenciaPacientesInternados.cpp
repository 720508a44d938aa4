/*
 * Checks TfrmTransferenciaPacientesInternados, which moves an admitted patient to another bed,
 * sector or physician and records each change as a row in INT_INTERNAMENTOS_MOV. The Transferencia
 * fixture admits one patient to room 10, bed 1, and tela() opens the screen with that admission
 * loaded. movements() counts history rows, and mapa() asks the bed-map procedure who holds a bed
 * at a given moment. The tests load and refuse admissions, run a full transfer and read the bed
 * map around it, and walk the confirmation checks in their order. They also race another stay for
 * the chosen bed and cover cancel and the button mnemonics.
 */
#include "MovementScreenTest.h"
#include "MovementTestSupport.h"
#include "TestMain.h"

#include "AdmissionMovements.h"
#include "TfrmTransferenciaPacientesInternados.h"
#include "TransferPatient.h"
#include "ui/controls/TQXLockup.h"

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>

using namespace corvalis;
using namespace corvalis::test;

namespace {

using Tela = TfrmTransferenciaPacientesInternados;

// A patient in room 10, bed 1 of sector S since two days ago, and the
// transfer screen with that admission loaded.
struct Transferencia
{
    // The admission alone already leaves three rows in INT_INTERNAMENTOS_MOV, which is why the
    // later counts start from 3.
    Transferencia()
        : h(s.db())
    {
        paciente = h.patient(QStringLiteral("MARIA DA GLÓRIA"));
        internacao = h.admit(paciente, 10, 1, diasAtras(2));
    }

    // Opens the screen and loads the fixture's admission. Tests later call loadAdmission again on
    // the same window to refresh it or to try another code.
    std::unique_ptr<Tela> tela()
    {
        auto w = abrirTela<Tela>(s);
        loadAdmission(*w, internacao);
        return w;
    }

    // Counts history rows of every admission, not only this one; tests compare it before and after
    // an action.
    int movements() { return h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV"); }

    // Who is in the bed at a moment, by the bed map.
    QVariantList mapa(int quarto, int leito, const QDateTime &momento)
    {
        // The procedure takes the moment as its parameter and is filtered to one room and bed. The
        // status is trimmed before use, and the result is a two-item list such as {"OCUPADO",
        // internacao} or {"DISPONIVEL", 0}.
        const RowSet rows = h.c.select(QStringLiteral("SELECT STATUS, CD_INTERNAMENTO FROM PP_INT_GET_MAPA_LEITOS(?) "
                                                      "WHERE CD_QUARTO = ? AND LEITO = ?"),
                                       {momento, quarto, leito});
        return {rows.value(0, 0).toString().trimmed(), rows.value(0, 1).toInt()};
    }

    // s must come before h, which is constructed from s.db().
    TestSession s;
    Hospital h;
    int paciente = 0;
    int internacao = 0;
};

TQXLockup *lookup(Tela &w, const char *name)
{
    return campo<TQXLockup>(w, name);
}

} // namespace

class tst_TransferenciaPacientesInternados : public QObject
{
    Q_OBJECT
private slots:
    void loadsTheAdmission();
    void unknownAdmissionKeepsItsCode();
    void transfersEndToEnd();
    void onlyThePhysicianChanges();
    void checksInTheirOrder_data();
    void checksInTheirOrder();
    void bedTakenAfterItWasChosen();
    void bedTakenFromLaterWhileWriting();
    void cancelAsksFirst();
    void buttonsAnswerTheirAltLetters();
};

// Loading must raise no dialog and must fill the patient, insurer, specialty, physician, sector,
// room and bed from the admission.
void tst_TransferenciaPacientesInternados::loadsTheAdmission()
{
    Transferencia t;
    DialogRecorder recorder;
    auto w = t.tela();
    QVERIFY(recorder.messages().isEmpty());
    QCOMPARE(w->windowTitle(), QStringLiteral("Transferêrencias de clientes - Geração do histórico da internação"));
    QCOMPARE(campo<QLabel>(*w, "lblBanner")->text(),
             QStringLiteral("A transferência deve ser utilizada para registrar as movimentações feitas pelo cliente no "
                            "hospital - Gera o Histórico da Internação"));
    QCOMPARE(campo(*w, "edtCliente")->text(), QStringLiteral("MARIA DA GLÓRIA"));
    QCOMPARE(campo(*w, "edtNascimento")->text(), QStringLiteral("17/05/1980"));
    QCOMPARE(lookup(*w, "QXLkpCD_CONVENIO")->intCode(), 1);
    QCOMPARE(lookup(*w, "QXLkpCD_ESPECIALIDADE")->intCode(), t.h.especialidade);
    QCOMPARE(lookup(*w, "QXLkpCD_MEDICO")->intCode(), t.h.medico);
    QCOMPARE(lookup(*w, "QXLkpCD_MEDICO")->description(), QStringLiteral("Dr. Álvaro D'Ávila"));
    QCOMPARE(lookup(*w, "QXLkpCD_SETOR")->intCode(), t.h.setor);
    QCOMPARE(campo(*w, "QXDBEdtBtnCD_QUARTO")->text(), QStringLiteral("10"));
    QCOMPARE(campo(*w, "QXDBEdtBtnLEITO")->text(), QStringLiteral("1"));
    QVERIFY(!campo(*w, "qxEdtDescQuarto")->text().isEmpty());
    QVERIFY(!campo(*w, "edtTipoQuarto")->text().isEmpty());
    // The bed is not typed: it comes from the search with its room.
    QVERIFY(campo(*w, "QXDBEdtBtnLEITO")->isReadOnly());
    // Typing a 2 into the room field empties it along with the bed instead of inserting the digit.
    QTest::keyClick(campo(*w, "QXDBEdtBtnCD_QUARTO"), Qt::Key_2);
    QVERIFY(campo(*w, "QXDBEdtBtnCD_QUARTO")->text().isEmpty());
    QVERIFY(campo(*w, "QXDBEdtBtnLEITO")->text().isEmpty());
}

// A code 40 past the real admission raises a single warning. The typed code stays in its field for
// correction, while every value from the earlier load is cleared.
void tst_TransferenciaPacientesInternados::unknownAdmissionKeepsItsCode()
{
    Transferencia t;
    DialogRecorder recorder;
    auto w = t.tela();
    loadAdmission(*w, t.internacao + 40);
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), QStringLiteral("Internação não encontrada !"));
    QCOMPARE(recorder.messages().last().icon, Dialogs::Icon::Warning);
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
    QCOMPARE(lookup(*w, "QXDBEdtBtnCD_INTERNAMENTO")->intCode(), t.internacao + 40);
    // Nothing of the admission loaded before stays on the screen.
    QVERIFY(campo(*w, "edtCliente")->text().isEmpty());
    QCOMPARE(lookup(*w, "QXLkpCD_MEDICO")->intCode(), 0);
    QVERIFY(campo(*w, "QXDBEdtBtnCD_QUARTO")->text().isEmpty());
}

void tst_TransferenciaPacientesInternados::transfersEndToEnd()
{
    Transferencia t;
    DialogRecorder recorder;
    auto w = t.tela();
    // escolherLeito picks room 20, bed 1 as the search would, and must succeed; focus then stays
    // on the room field.
    QVERIFY(escolherLeito(*w, 20, 1));
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXDBEdtBtnCD_QUARTO"));
    QCOMPARE(campo(*w, "QXDBEdtBtnLEITO")->text(), QStringLiteral("1"));
    // The sector in force is the room's: choosing the bed fills it.
    QCOMPARE(lookup(*w, "QXLkpCD_SETOR")->intCode(), t.h.outro);
    // The physician is changed as well, so this one confirmation must write a physician movement,
    // a sector movement and a bed movement.
    lookup(*w, "QXLkpCD_MEDICO")->setCode(t.h.medico2);
    // The lower bound goes through AdmissionMovements::toMinute, so a moment written at minute
    // precision still falls between the bounds.
    const QDateTime antes = AdmissionMovements::toMinute(QDateTime::currentDateTime());
    w->btnConfirmarClick();
    const QDateTime depois = QDateTime::currentDateTime();
    // A success shows exactly one dialog, an information message.
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), QStringLiteral("Transferência concluída"));
    QCOMPARE(recorder.messages().last().icon, Dialogs::Icon::Information);

    // Three new movements, all dated at the confirmation.
    const RowSet novos = t.h.c.select(QStringLiteral("SELECT TIPO, VALOR1, VALOR2, DT_MOVIMENTO FROM "
                                                     "INT_INTERNAMENTOS_MOV WHERE CD_INTERNAMENTO = ? ORDER BY ID"),
                                      {t.internacao});
    // Six rows: indexes 0–2 belong to the admission itself. Index 3 is the physician ('M', new
    // code in VALOR1), 4 the sector ('S') and 5 the bed ('L', room in VALOR1 and bed in VALOR2).
    QCOMPARE(novos.size(), 6);
    const QDateTime quando = novos.value(5, 3).toDateTime();
    QVERIFY(quando >= antes && quando <= depois);
    QCOMPARE(novos.value(3, 0).toString(), QStringLiteral("M"));
    QCOMPARE(novos.value(3, 1).toInt(), t.h.medico2);
    QCOMPARE(novos.value(4, 0).toString(), QStringLiteral("S"));
    QCOMPARE(novos.value(4, 1).toInt(), t.h.outro);
    QCOMPARE(novos.value(5, 0).toString(), QStringLiteral("L"));
    QCOMPARE(novos.value(5, 1).toInt(), 20);
    QCOMPARE(novos.value(5, 2).toInt(), 1);
    // Rows 3 and 4 are compared with row 5's moment, so all three share one timestamp.
    for (int i = 3; i < 5; ++i)
        QCOMPARE(novos.value(i, 3).toDateTime(), quando);

    // The bed map of a minute before shows the patient where it was, and of
    // the transfer's minute where it is now.
    const QDateTime umMinutoAntes = quando.addSecs(-60);
    const QString ocupado = QStringLiteral("OCUPADO");
    const QString livre = QStringLiteral("DISPONIVEL");
    QCOMPARE(t.mapa(10, 1, umMinutoAntes), (QVariantList {ocupado, t.internacao}));
    QCOMPARE(t.mapa(20, 1, umMinutoAntes), (QVariantList {livre, 0}));
    QCOMPARE(t.mapa(10, 1, quando), (QVariantList {livre, 0}));
    QCOMPARE(t.mapa(20, 1, quando), (QVariantList {ocupado, t.internacao}));
    // PP_INT_GET_OCUPANTE_LEITO(room, bed, moment) must agree with the bed map at both moments.
    QCOMPARE(
        t.h.c.scalar(QStringLiteral("SELECT CD_INTERNAMENTO FROM PP_INT_GET_OCUPANTE_LEITO(10, 1, ?)"), {umMinutoAntes})
            .toInt(),
        t.internacao);
    QCOMPARE(t.h.c.scalar(QStringLiteral("SELECT CD_INTERNAMENTO FROM PP_INT_GET_OCUPANTE_LEITO(20, 1, ?)"), {quando})
                 .toInt(),
             t.internacao);

    // The screen is blank, waiting for the next admission.
    QCOMPARE(lookup(*w, "QXDBEdtBtnCD_INTERNAMENTO")->intCode(), 0);
    QVERIFY(campo(*w, "edtCliente")->text().isEmpty());
    QVERIFY(campo(*w, "QXDBEdtBtnCD_QUARTO")->text().isEmpty());
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
}

void tst_TransferenciaPacientesInternados::onlyThePhysicianChanges()
{
    Transferencia t;
    DialogRecorder recorder;
    // Staying in the bed this patient occupies needs no bed check.
    auto w = t.tela();
    lookup(*w, "QXLkpCD_MEDICO")->setCode(t.h.medico2);
    w->btnConfirmarClick();
    QCOMPARE(recorder.lastText(), TransferPatient::MensagemSucesso);
    // Only one row is added, 3 → 4: the physician change. Together with the admission's own row
    // that makes two 'M' rows.
    QCOMPARE(t.movements(), 4);
    QCOMPARE(t.h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV WHERE TIPO = 'M'"), 2);

    // Nothing changed: the same text, nothing written.
    loadAdmission(*w, t.internacao);
    // Reloading picks up the new physician, so the second confirm finds no difference and writes
    // nothing, yet it still reports MensagemSucesso.
    w->btnConfirmarClick();
    QCOMPARE(recorder.lastText(), TransferPatient::MensagemSucesso);
    QCOMPARE(t.movements(), 4);
}

// Each row gives caso, which tells the test how to break the loaded form, then the single warning
// text expected and the widget that must get focus. The missing-bed and bed-state rows all expect
// focus on the room field, since the bed field is read-only.
void tst_TransferenciaPacientesInternados::checksInTheirOrder_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");
    QTest::newRow("1 no admission") << "internacao"
                                    << "Informe o código da internação"
                                    << "QXDBEdtBtnCD_INTERNAMENTO";
    QTest::newRow("2 discharged") << "alta"
                                  << "Esta internação já recebeu alta, não deve ser alterada"
                                  << "QXDBEdtBtnCD_INTERNAMENTO";
    QTest::newRow("3 no insurer") << "QXLkpCD_CONVENIO"
                                  << "Informe o código do convênio"
                                  << "QXLkpCD_CONVENIO";
    QTest::newRow("4 no specialty") << "QXLkpCD_ESPECIALIDADE"
                                    << "Informe o código do especialidade"
                                    << "QXLkpCD_ESPECIALIDADE";
    QTest::newRow("5 no physician") << "QXLkpCD_MEDICO"
                                    << "Informe o código do médico"
                                    << "QXLkpCD_MEDICO";
    QTest::newRow("6 no sector") << "QXLkpCD_SETOR"
                                 << "Informe o código do setor"
                                 << "QXLkpCD_SETOR";
    QTest::newRow("7 no room") << "quarto"
                               << "Informe o código do quarto"
                               << "QXDBEdtBtnCD_QUARTO";
    QTest::newRow("8 no bed") << "leito"
                              << "Informe o leito"
                              << "QXDBEdtBtnCD_QUARTO";
    QTest::newRow("10 occupied") << "ocupado"
                                 << "Este leito encontra-se OCUPADO, escolha outro"
                                 << "QXDBEdtBtnCD_QUARTO";
    QTest::newRow("10 interdicted") << "interditado"
                                    << "Este leito encontra-se INTERDITADO, escolha outro"
                                    << "QXDBEdtBtnCD_QUARTO";
    QTest::newRow("10 inactive") << "inativo"
                                 << "Este leito encontra-se INATIVO, escolha outro"
                                 << "QXDBEdtBtnCD_QUARTO";
    // A code refused on leaving its field never reaches the history.
    QTest::newRow("unknown physician") << "medico inexistente"
                                       << "Médico não cadastrado"
                                       << "QXLkpCD_MEDICO";
}

// A single confirmation must fail on exactly the one broken item. It must show an "Atenção"
// warning, move focus as expected, add no movements and leave the confirm button enabled.
void tst_TransferenciaPacientesInternados::checksInTheirOrder()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    Transferencia t;
    // The alta case discharges the admission before the screen opens.
    if (caso == u"alta")
        DischargePatient(*t.h.conecta, 1).confirm(t.h.alta(t.internacao, minutosAtras(5)));
    DialogRecorder recorder;
    auto w = t.tela();
    QVERIFY(recorder.messages().isEmpty()); // a discharged admission loads like any other
    // The bed-state cases first choose room 20, bed 1, so the check concerns that bed and not the
    // one the patient already holds.
    if (caso == u"ocupado" || caso == u"interditado" || caso == u"inativo")
        QVERIFY(escolherLeito(*w, 20, 1));
    // Each caso breaks the form in one way. Lookup cases clear the lookup named by caso itself,
    // and backspace empties the room together with its bed. ocupado admits another patient into
    // 20/1 after it was chosen, and inativo sets FL_ATIVO 'F' on every bed of room 20. The unknown
    // physician gets code 999 without leaving the field, so only the confirmation can refuse it.
    if (caso == u"internacao")
        lookup(*w, "QXDBEdtBtnCD_INTERNAMENTO")->codeEdit()->clear();
    else if (caso.startsWith(u"QXLkp"))
        lookup(*w, caso.toLatin1().constData())->clear();
    else if (caso == u"quarto")
        QTest::keyClick(campo(*w, "QXDBEdtBtnCD_QUARTO"), Qt::Key_Backspace);
    else if (caso == u"leito")
        campo(*w, "QXDBEdtBtnLEITO")->clear();
    else if (caso == u"ocupado")
        t.h.admit(t.h.patient(), 20, 1, minutosAtras(1));
    else if (caso == u"interditado")
        t.h.f.interdict('S', t.h.outro, 0, diasAtras(1));
    else if (caso == u"inativo")
        t.h.c.execute(QStringLiteral("UPDATE INT_LEITO SET FL_ATIVO = 'F' WHERE CD_QUARTO = 20"));
    else if (caso == u"medico inexistente")
        lookup(*w, "QXLkpCD_MEDICO")->setCode(999);
    // The count is taken after setup because the ocupado case adds movements of its own.
    // recorder.clear() then drops any setup messages, so only the confirmation's dialog is
    // counted.
    const int movimentos = t.movements();
    recorder.clear();
    w->btnConfirmarClick();
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), mensagem);
    QCOMPARE(recorder.messages().last().title, QStringLiteral("Atenção"));
    QCOMPARE(recorder.messages().last().icon, Dialogs::Icon::Warning);
    QCOMPARE(nomeDoFoco(), foco);
    QCOMPARE(t.movements(), movimentos);
    QVERIFY(campo<QPushButton>(*w, "btnConfirmar")->isEnabled());
}

// Another desk puts a patient in the bed after the clerk chose it: the
// bed is looked at again when the clerk confirms.
void tst_TransferenciaPacientesInternados::bedTakenAfterItWasChosen()
{
    Transferencia t;
    DialogRecorder recorder;
    auto w = t.tela();
    QVERIFY(escolherLeito(*w, 11, 1));
    // The other stay starts now in the same bed: after the clerk chose it, but before the
    // confirmation.
    const int outro = t.h.admit(t.h.patient(), 11, 1, minutosAtras(0));
    // LOG_SISTEMA is counted first to show that the refused transfer logs nothing.
    const int logs = t.h.count("SELECT COUNT(*) FROM LOG_SISTEMA");
    w->btnConfirmarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("Este leito encontra-se OCUPADO, escolha outro"));
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXDBEdtBtnCD_QUARTO"));
    // This admission's history stays at its three rows, while INT_INTERNAMENTOS_MOV_DUP must hold
    // one row for it.
    QCOMPARE(t.h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV WHERE CD_INTERNAMENTO = ?", {t.internacao}), 3);
    QCOMPARE(t.h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV_DUP WHERE CD_INTERNAMENTO = ?", {t.internacao}), 1);
    QCOMPARE(t.h.count("SELECT COUNT(*) FROM LOG_SISTEMA"), logs);
    const QDateTime agora = QDateTime::currentDateTime();
    // Bed map now: 11/1 is held by the other admission and 10/1 still by this one.
    QCOMPARE(t.mapa(11, 1, agora), (QVariantList {QStringLiteral("OCUPADO"), outro}));
    QCOMPARE(t.mapa(10, 1, agora), (QVariantList {QStringLiteral("OCUPADO"), t.internacao}));
    // The admission is still on the screen: the clerk picks another bed.
    QCOMPARE(campo(*w, "edtCliente")->text(), QStringLiteral("MARIA DA GLÓRIA"));
    // Choosing a free bed afterwards on the same screen completes the transfer.
    QVERIFY(escolherLeito(*w, 20, 1));
    w->btnConfirmarClick();
    QCOMPARE(recorder.lastText(), TransferPatient::MensagemSucesso);
}

// A stay that begins later in the chosen bed passes the screen's look at
// the bed now, and is caught where the transfer is written.
void tst_TransferenciaPacientesInternados::bedTakenFromLaterWhileWriting()
{
    Transferencia t;
    DialogRecorder recorder;
    auto w = t.tela();
    QVERIFY(escolherLeito(*w, 11, 1));
    // 3600 seconds puts the other stay's start one hour ahead, so the bed is free at the moment
    // the screen looks at it.
    t.h.f.admit(11, 1, QDateTime::currentDateTime().addSecs(3600));
    const int movimentos = t.movements();
    w->btnConfirmarClick();
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), QStringLiteral("Este leito encontra-se OCUPADO, escolha outro"));
    QCOMPARE(recorder.messages().last().icon, Dialogs::Icon::Warning);
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXDBEdtBtnCD_QUARTO"));
    // Nothing is added to the history, and, as in the previous test, one row for this admission
    // must be in INT_INTERNAMENTOS_MOV_DUP.
    QCOMPARE(t.movements(), movimentos);
    QCOMPARE(t.h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV_DUP WHERE CD_INTERNAMENTO = ?", {t.internacao}), 1);
}

// Answering No keeps the chosen room 20. Answering Yes clears the form and puts focus on the
// admission field but leaves the window open. The history still holds only the admission's three
// rows.
void tst_TransferenciaPacientesInternados::cancelAsksFirst()
{
    Transferencia t;
    DialogRecorder recorder;
    auto w = t.tela();
    QVERIFY(escolherLeito(*w, 20, 1));
    recorder.answer({Dialogs::Answer::No});
    w->btnCancelarClick();
    QCOMPARE(recorder.messages().size(), 1);
    QVERIFY(recorder.messages().last().question);
    QCOMPARE(recorder.lastText(), QStringLiteral("Confirma o cancelamento da alteração ?"));
    QCOMPARE(campo(*w, "QXDBEdtBtnCD_QUARTO")->text(), QStringLiteral("20")); // kept
    recorder.answer({Dialogs::Answer::Yes});
    w->btnCancelarClick();
    QCOMPARE(lookup(*w, "QXDBEdtBtnCD_INTERNAMENTO")->intCode(), 0);
    QVERIFY(campo(*w, "QXDBEdtBtnCD_QUARTO")->text().isEmpty());
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
    QVERIFY(w->isVisible());
    QCOMPARE(t.movements(), 3);
}

// QKeySequence::mnemonic reads the letter marked with & in each button's text, so the confirm
// button must answer Alt+C and the cancel button Alt+A.
void tst_TransferenciaPacientesInternados::buttonsAnswerTheirAltLetters()
{
    Transferencia t;
    DialogRecorder recorder;
    auto w = t.tela();
    QCOMPARE(QKeySequence::mnemonic(campo<QPushButton>(*w, "btnConfirmar")->text()), QKeySequence(Qt::ALT | Qt::Key_C));
    QCOMPARE(QKeySequence::mnemonic(campo<QPushButton>(*w, "btnCancelar")->text()), QKeySequence(Qt::ALT | Qt::Key_A));
}

CORVALIS_TEST_MAIN(tst_TransferenciaPacientesInternados)
#include "tst_TransferenciaPacientesInternados.moc"
