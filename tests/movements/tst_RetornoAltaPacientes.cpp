/*
 * Tests the discharge-return screen end to end against a test database: confirming a return, the
 * order of its validation warnings, refusals while loading an admission, the admission and bed
 * searches, a failed write, cancelling and closing. Each test builds its own Desk, a patient
 * admitted four days ago and discharged two days ago, then opens the screen through Desk::tela,
 * loads the admission with Desk::load and sets the return moment with Desk::moment. DialogRecorder
 * captures each message box so a test can check text, title, icon and focus, and can answer
 * questions. The screen holds a LOG_SISTEMA entry from opening until confirm, cancel or close, and
 * several tests follow that entry.
 */
#include "DialogRecorder.h"
#include "ModalDriver.h"
#include "MovementTestSupport.h"
#include "ScreenTestHelpers.h"
#include "TestMain.h"
#include "TestSession.h"

#include "AdmissionStatus.h"
#include "DischargePatient.h"
#include "ReturnAfterDischarge.h"
#include "TfrmPesquisaQuartoLeitoInternamento.h"
#include "TfrmRetornoAltaPacientes.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXMaskEdit.h"
#include "ui/search/TfrmPesquisaClientesNovo.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// A patient discharged two days ago from room 10, bed 1.
struct Desk
{
    // The default 0 and any negative value both admit under convenio 1, so Desk(-1) and Desk()
    // build the same admission; only a positive code is passed through.
    explicit Desk(int convenio = 0)
        : h(s.db())
    {
        // The members s and h are constructed before this body runs, and in declaration order, so
        // s already exists when h is built from s.db(), and saida is set before the discharge
        // below uses it.
        paciente = h.patient(QStringLiteral("JOÃO DE DEUS"));
        internacao = h.admit(paciente, 10, 1, diasAtras(4), convenio > 0 ? convenio : 1);
        // Discharging through the same class the application uses leaves the rows a real discharge
        // would, so the screen sees an ordinary closed admission.
        DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, saida));
    }

    std::unique_ptr<TfrmRetornoAltaPacientes> tela()
    {
        auto w = std::make_unique<TfrmRetornoAltaPacientes>(s.session());
        // With delete-on-close on, close() would destroy the widget and the unique_ptr would then
        // delete it a second time; closingDropsTheHeldLog closes the screen.
        w->setAttribute(Qt::WA_DeleteOnClose, false); // the test owns it
        w->show();
        w->activateWindow();
        // A failed wait only logs a warning and the screen is still returned, so a later focus
        // assertion is where an inactive window shows up.
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("the return screen did not become active");
        return w;
    }

    template<typename T = QLineEdit> static T *campo(QWidget &w, const char *name) { return child<T>(&w, name); }

    // Writes the date and time of the return into their two masked edits as text, the form a user
    // would type.
    static void moment(QWidget &w, const QDateTime &m)
    {
        campo<TQXMaskEdit>(w, "QXMaskEdtDT_RETORNO")->setText(data(m));
        campo<TQXMaskEdit>(w, "QXMaskEdtHR_RETORNO")->setText(hora(m));
    }

    // Typing the code and then calling admissionExit loads the admission as if the user had left
    // the field, which is where the loading refusals and the prefill happen.
    void load(TfrmRetornoAltaPacientes &w)
    {
        campo(w, "QXDBEdtBtnCD_INTERNAMENTO")->setText(QString::number(internacao));
        w.admissionExit();
    }

    // Counts return rows across every admission, so a value of 0 after a refused confirm means
    // nothing was written at all.
    int retornos() { return h.count("SELECT COUNT(*) FROM INT_ALTAS WHERE TIPO_ALTA = 'R'"); }
    // Counts log rows with the given code: 1 while the screen holds that entry, 0 once it has been
    // dropped.
    int logs(int cdLog) { return h.count("SELECT COUNT(*) FROM LOG_SISTEMA WHERE CD_LOG = ?", {cdLog}); }

    TestSession s;
    Hospital h;
    const QDateTime saida = diasAtras(2, 9, 0);
    int paciente = 0;
    int internacao = 0;
};

// Compound inputs put the focus on an inner editor named edtCodigo, so its parent's name is
// reported instead, which lets tests compare against the names of the screen's own fields.
QString focusName()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return {};
    if (focus->objectName() == u"edtCodigo" && focus->parentWidget())
        return focus->parentWidget()->objectName();
    return focus->objectName();
}

} // namespace

// QtTest runs these private slots in the order they are declared here, not the order in which they
// are defined below.
class tst_RetornoAltaPacientes : public QObject
{
    Q_OBJECT
private slots:
    void returnOfASusAdmissionRemovesItsAccount();
    void openedBeforeAnotherDesksReturnAndDischarge();
    void occupiedFormerBedIsNotOfferedAndTheSearchGivesAnother();
    void checksInTheirOrder_data();
    void checksInTheirOrder();
    void loadingRefusals_data();
    void loadingRefusals();
    void admissionSearchListsRecentDischarges();
    void failedWriteNeverReportsSuccess();
    void cancelAsksAndDropsTheHeldLog();
    void closingDropsTheHeldLog();
};

void tst_RetornoAltaPacientes::returnOfASusAdmissionRemovesItsAccount()
{
    Desk desk;
    Hospital &h = desk.h;
    // Turns on SUS export, so the discharge in Desk has already left one account in the SUS
    // connection, which the return must remove.
    h.config(QStringLiteral("FL_EXPORTA_SUS"), QStringLiteral("T"));
    Connection &sus = desk.s.db().sus();
    QCOMPARE(sus.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_INTERNACAO")).toInt(), 1);
    DialogRecorder recorder;
    auto w = desk.tela();
    const int cdLog = w->cdLog();
    QVERIFY(cdLog > 0);
    // The return's key is drawn when it is written, after the discharge's.
    const int cdAlta = h.count("SELECT GEN_ID(GEN_INT_ALTAS_ID, 0) FROM RDB$DATABASE") + 1;
    // Nothing is loaded before this point, so the admission must load without any message, as the
    // next check asserts.
    desk.load(*w);
    QVERIFY(recorder.messages().isEmpty());
    QCOMPARE(Desk::campo(*w, "edtCliente")->text(), QStringLiteral("JOÃO DE DEUS"));
    QCOMPARE(Desk::campo(*w, "edtDtAlta")->text(), desk.saida.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    // Prefilled where the patient left, the bed being free.
    QCOMPARE(Desk::campo<TQXLockup>(*w, "QXLkpCD_MEDICO")->intCode(), h.medico);
    QCOMPARE(Desk::campo<TQXLockup>(*w, "QXLkpCD_SETOR")->intCode(), h.setor);
    QCOMPARE(Desk::campo(*w, "QXDBEdtBtnCD_QUARTO")->text(), QStringLiteral("10"));
    QCOMPARE(Desk::campo(*w, "QXDBEdtBtnLEITO")->text(), QStringLiteral("1"));
    const QDateTime momento = minutosAtras(1);
    Desk::moment(*w, momento);

    // A successful return must show exactly one message, the success text, and write one return
    // row whose key, held log and moment match what was read before.
    w->btnConfirmarClick();
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), QStringLiteral("Retorno de alta, realizado com sucesso!"));
    const RowSet retorno = h.c.select(
        QStringLiteral("SELECT CD_ALTA, CD_LOG, DT_ALTA FROM INT_ALTAS WHERE TIPO_ALTA = 'R' AND CD_INTERNAMENTO = ?"),
        {desk.internacao});
    QCOMPARE(retorno.size(), 1);
    QCOMPARE(retorno.rows().first(), (QVariantList {cdAlta, cdLog, momento}));
    // The admission's discharge date is cleared, which reopens the admission.
    QVERIFY(
        h.c.scalar(QStringLiteral("SELECT DT_ALTA FROM INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ?"), {desk.internacao})
            .isNull());
    // The confirmation writes exactly three movement rows under the log held since the screen
    // opened.
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV WHERE CD_LOG = ?", {cdLog}), 3);
    QCOMPARE(sus.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_INTERNACAO")).toInt(), 0);

    // Ready for the next return, with a new log entry.
    QVERIFY(w->cdLog() > cdLog);
    QCOMPARE(desk.logs(w->cdLog()), 1);
    // After success the form is cleared and the focus goes back to the admission code, ready for
    // the next return.
    QVERIFY(Desk::campo(*w, "QXDBEdtBtnCD_INTERNAMENTO")->text().isEmpty());
    QVERIFY(Desk::campo(*w, "QXDBEdtBtnCD_QUARTO")->text().isEmpty());
    QCOMPARE(focusName(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
}

void tst_RetornoAltaPacientes::occupiedFormerBedIsNotOfferedAndTheSearchGivesAnother()
{
    Desk desk(-1);
    Hospital &h = desk.h;
    // Desk(-1) admits under convenio 1; these three other patients take bed 1 and bed 2 of room 10
    // and bed 1 of room 11, so the patient's former bed is taken and the room and bed fields stay
    // empty.
    desk.h.admit(h.patient(), 10, 1, diasAtras(1), h.unimed);
    desk.h.admit(h.patient(), 10, 2, diasAtras(1), h.unimed);
    desk.h.admit(h.patient(), 11, 1, diasAtras(1), h.unimed);
    DialogRecorder recorder;
    auto w = desk.tela();
    desk.load(*w);
    QVERIFY(Desk::campo(*w, "QXDBEdtBtnCD_QUARTO")->text().isEmpty());
    QVERIFY(Desk::campo(*w, "QXDBEdtBtnLEITO")->text().isEmpty());

    // The only free bed is in the other sector: the sector follows the room.
    onNextModal([](QWidget *modal) { static_cast<TfrmPesquisaQuartoLeitoInternamento *>(modal)->choose(0); });
    QTest::mouseClick(Desk::campo<QToolButton>(*w, "btnPesquisaQuarto"), Qt::LeftButton);
    QCOMPARE(Desk::campo(*w, "QXDBEdtBtnCD_QUARTO")->text(), QStringLiteral("20"));
    QCOMPARE(Desk::campo(*w, "QXDBEdtBtnLEITO")->text(), QStringLiteral("1"));
    QCOMPARE(Desk::campo<TQXLockup>(*w, "QXLkpCD_SETOR")->intCode(), h.outro);
    // The search was a modal of its own, so the screen is made active again before typing the
    // moment and confirming.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    Desk::moment(*w, minutosAtras(1));
    recorder.clear();
    w->btnConfirmarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("Retorno de alta, realizado com sucesso!"));
    // The two newest movements, ordered by ID descending, are the bed and then the sector change;
    // only the type and first value of the sector row are compared.
    const RowSet movimentos = h.c.select(QStringLiteral("SELECT TIPO, VALOR1, VALOR2 FROM INT_INTERNAMENTOS_MOV "
                                                        "WHERE CD_INTERNAMENTO = ? ORDER BY ID DESC ROWS 2"),
                                         {desk.internacao});
    QCOMPARE(movimentos.rows().value(0), (QVariantList {QStringLiteral("L"), 20, 1}));
    QCOMPARE(movimentos.rows().value(1).mid(0, 2), (QVariantList {QStringLiteral("S"), h.outro}));
}

void tst_RetornoAltaPacientes::checksInTheirOrder_data()
{
    // Each row breaks one thing on an otherwise valid return, so the expected warning is the first
    // check that fails; the row names are numbered in that order and two rows share number 10.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");
    QTest::newRow("1 no admission") << "internacao"
                                    << "Informe o código da internação"
                                    << "QXDBEdtBtnCD_INTERNAMENTO";
    QTest::newRow("2 the window closed meanwhile")
        << "janela"
        << "Não pode ser feito um retorno de alta em uma internação ativa, verifique!"
        << "QXDBEdtBtnCD_INTERNAMENTO";
    QTest::newRow("3 in hospital") << "internado"
                                   << "Este cliente encontra-se internado, verifique!"
                                   << "QXLkpCD_MEDICO";
    QTest::newRow("4 physician") << "medico"
                                 << "Informe o código do médico"
                                 << "QXLkpCD_MEDICO";
    QTest::newRow("5 sector") << "setor"
                              << "Informe o código do setor"
                              << "QXLkpCD_SETOR";
    QTest::newRow("6 room") << "quarto"
                            << "Informe o número do quarto"
                            << "QXDBEdtBtnCD_QUARTO";
    // A missing bed puts the focus on the room field, not on the bed field.
    QTest::newRow("7 bed") << "leito"
                           << "Informe o número do leito"
                           << "QXDBEdtBtnCD_QUARTO";
    QTest::newRow("8 no such bed") << "inexistente"
                                   << "Quarto e leito não encontrados para a data informada no internamento, verifique!"
                                   << "QXDBEdtBtnCD_QUARTO";
    QTest::newRow("9 taken meanwhile") << "ocupado"
                                       << "Este leito não esta disponível"
                                       << "QXDBEdtBtnCD_QUARTO";
    // A return moment that cannot be read is refused with its own message
    // before the bed is looked at it.
    QTest::newRow("10 an empty date before the bed checks") << "datavazia"
                                                            << "A data do retorno não é válida"
                                                            << "QXMaskEdtDT_RETORNO";
    QTest::newRow("10 date") << "data"
                             << "A data do retorno não é válida"
                             << "QXMaskEdtDT_RETORNO";
    QTest::newRow("11 time") << "hora"
                             << "A hora do retorno não é válida"
                             << "QXMaskEdtHR_RETORNO";
    QTest::newRow("12 at the discharge") << "alta"
                                         << "A data do retorno, é menor ou igual a data de alta"
                                         << "QXMaskEdtDT_RETORNO";
    QTest::newRow("13 future") << "futuro"
                               << "A data do retorno, é maior que a data de hoje"
                               << "QXMaskEdtDT_RETORNO";
    // The sector in force is the room's.
    QTest::newRow("14 a room of another sector") << "outrosetor"
                                                 << "Este quarto não pertence ao setor informado"
                                                 << "QXDBEdtBtnCD_QUARTO";
}

// Every case starts from a loaded admission and a valid moment one minute ago, then spoils a
// single input just before confirming.
void tst_RetornoAltaPacientes::checksInTheirOrder()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    Desk desk;
    Hospital &h = desk.h;
    // This second open admission of the same patient starts five days ago, one day before Desk's
    // admission, and is made before the screen opens.
    if (caso == u"internado") // an open admission of the patient that began before this one
        h.f.admit(11, 1, diasAtras(5), desk.paciente);
    DialogRecorder recorder;
    auto w = desk.tela();
    desk.load(*w);
    Desk::moment(*w, minutosAtras(1));
    auto *quarto = Desk::campo(*w, "QXDBEdtBtnCD_QUARTO");
    auto *leito = Desk::campo(*w, "QXDBEdtBtnLEITO");
    // janela shortens the return window only after loading, so loading succeeds and the refusal
    // comes at confirmation; ocupado takes the prefilled bed in the same way after the screen
    // filled it in.
    if (caso == u"internacao")
        Desk::campo(*w, "QXDBEdtBtnCD_INTERNAMENTO")->clear();
    else if (caso == u"janela")
        h.config(QStringLiteral("FL_QT_DIAS_RETORNO_ALTA"), QStringLiteral("1"));
    else if (caso == u"medico")
        Desk::campo<TQXLockup>(*w, "QXLkpCD_MEDICO")->clear();
    else if (caso == u"setor")
        Desk::campo<TQXLockup>(*w, "QXLkpCD_SETOR")->clear();
    else if (caso == u"quarto")
        quarto->clear(), leito->clear();
    else if (caso == u"leito")
        leito->clear();
    else if (caso == u"inexistente")
        quarto->setText(QStringLiteral("99"));
    else if (caso == u"ocupado")
        h.admit(h.patient(), 10, 1, diasAtras(1), h.unimed);
    else if (caso == u"data")
        Desk::campo<TQXMaskEdit>(*w, "QXMaskEdtDT_RETORNO")->setText(QStringLiteral("30/02/2026"));
    else if (caso == u"hora")
        Desk::campo<TQXMaskEdit>(*w, "QXMaskEdtHR_RETORNO")->setText(QStringLiteral("24:00"));
    else if (caso == u"alta")
        Desk::moment(*w, desk.saida);
    else if (caso == u"futuro")
        Desk::moment(*w, QDateTime::currentDateTime().addSecs(180));
    else if (caso == u"datavazia") {
        // The registration date of every bed is moved back 400 days before the return date is
        // emptied, and the expected warning is still the date one.
        h.c.execute(QStringLiteral("UPDATE INT_LEITO SET DT_CADASTRO = ?"), {diasAtras(400)});
        Desk::campo<TQXMaskEdit>(*w, "QXMaskEdtDT_RETORNO")->clear();
    } else if (caso == u"outrosetor") {
        // FindRecord makes the sector lookup resolve the newly typed code, so the room keeps its
        // own sector while the form names another.
        Desk::campo<TQXLockup>(*w, "QXLkpCD_SETOR")->setCode(h.outro);
        Desk::campo<TQXLockup>(*w, "QXLkpCD_SETOR")->FindRecord();
    }
    recorder.clear();

    w->btnConfirmarClick();
    // A refusal shows exactly one warning titled Atenção, writes no return row and leaves the
    // confirm button enabled for another try.
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), mensagem);
    QCOMPARE(recorder.messages().last().title, QStringLiteral("Atenção"));
    QCOMPARE(recorder.messages().last().icon, Dialogs::Icon::Warning);
    QCOMPARE(focusName(), foco);
    QCOMPARE(desk.retornos(), 0);
    QVERIFY(Desk::campo<QWidget>(*w, "btnConfirmar")->isEnabled());
}

void tst_RetornoAltaPacientes::loadingRefusals_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("older than the window") << "antiga"
                                           << "Não pode ser feito um retorno de alta com esta internação"
                                           << "Atenção";
    QTest::newRow("billed") << "faturada"
                            << "Este atendimento encontra-se FATURADO, portanto não pode ser retornado, verifique!"
                            << "Atendimento já faturado!";
}

// Both refusals happen while loading: a one-day window rejects a discharge two days old, and
// IS_FATURADO 'G', set on every admission row, rejects a billed one.
void tst_RetornoAltaPacientes::loadingRefusals()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    QFETCH(QString, titulo);
    Desk desk;
    if (caso == u"antiga")
        desk.h.config(QStringLiteral("FL_QT_DIAS_RETORNO_ALTA"), QStringLiteral("1"));
    else
        desk.h.c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET IS_FATURADO = 'G'"));
    DialogRecorder recorder;
    auto w = desk.tela();
    desk.load(*w);
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), mensagem);
    QCOMPARE(recorder.messages().last().title, titulo);
    QCOMPARE(focusName(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
    // Nothing is loaded.
    QCOMPARE(w->admission(), 0);
    QVERIFY(Desk::campo(*w, "edtCliente")->text().isEmpty());
    QVERIFY(Desk::campo<TQXLockup>(*w, "QXLkpCD_MEDICO")->codeEdit()->text().isEmpty());
}

void tst_RetornoAltaPacientes::admissionSearchListsRecentDischarges()
{
    Desk desk;
    // With a ten-day return window, the search text must say it looks back 30 days but can only
    // return discharges of up to 10 days.
    desk.h.config(QStringLiteral("FL_QT_DIAS_RETORNO_ALTA"), QStringLiteral("10"));
    auto w = desk.tela();
    QString mensagem;
    int linhas = -1;
    // The handler reads the label before searching, runs the search and records 1 if a row could
    // be chosen, otherwise 0; linhas stays -1 if no modal ever opened.
    onNextModal([&](QWidget *modal) {
        for (const QLabel *label : modal->findChildren<QLabel *>())
            if (label->text().startsWith(u"Pesquisando altas"))
                mensagem = label->text();
        auto *search = static_cast<TfrmPesquisaClientesNovo *>(modal);
        search->search();
        linhas = search->choose() ? 1 : 0;
    });
    QTest::mouseClick(Desk::campo<QToolButton>(*w, "btnPesquisaInternacao"), Qt::LeftButton);
    QCOMPARE(mensagem, QStringLiteral("Pesquisando altas de até 30 dias, podendo retornar altas de até 10 dias."));
    QCOMPARE(linhas, 1);
    QCOMPARE(Desk::campo(*w, "QXDBEdtBtnCD_INTERNAMENTO")->text(), QString::number(desk.internacao));
    // The search was a window of its own: back on the screen, the admission field has the focus.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QCOMPARE(focusName(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
}

void tst_RetornoAltaPacientes::failedWriteNeverReportsSuccess()
{
    Desk desk;
    Hospital &h = desk.h;
    h.config(QStringLiteral("FL_EXPORTA_SUS"), QStringLiteral("T"));
    // The trigger raises the test exception on any update that leaves DT_ALTA null, which is the
    // change a return makes, so the write fails part-way through.
    h.c.executeDefinition(QStringLiteral("CREATE EXCEPTION E_TESTE 'falha provocada'"));
    h.c.executeDefinition(QStringLiteral("CREATE TRIGGER TR_TESTE FOR INT_INTERNAMENTOS BEFORE UPDATE AS "
                                         "BEGIN IF (NEW.DT_ALTA IS NULL) THEN EXCEPTION E_TESTE; END"));
    DialogRecorder recorder;
    auto w = desk.tela();
    const int cdLog = w->cdLog();
    desk.load(*w);
    Desk::moment(*w, minutosAtras(1));
    w->btnConfirmarClick();
    // The failure shows one error message carrying the exception text, and neither the return row
    // nor the removal of the SUS account remains.
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.messages().first().icon, Dialogs::Icon::Error);
    QVERIFY2(recorder.lastText().contains(u"falha provocada"), qPrintable(recorder.lastText()));
    QCOMPARE(desk.retornos(), 0);
    QCOMPARE(desk.s.db().sus().scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_INTERNACAO")).toInt(), 1);
    // The screen keeps the return being prepared, and its log entry.
    QCOMPARE(w->admission(), desk.internacao);
    QCOMPARE(w->cdLog(), cdLog);
    QCOMPARE(desk.logs(cdLog), 1);
}

void tst_RetornoAltaPacientes::cancelAsksAndDropsTheHeldLog()
{
    Desk desk;
    DialogRecorder recorder;
    auto w = desk.tela();
    desk.load(*w);
    const int cdLog = w->cdLog();
    // Answering No must leave the admission loaded and the log entry in place; answering Yes then
    // deletes that entry, draws a new one and clears the form.
    recorder.answer({Dialogs::Answer::No});
    w->btnCancelarClick();
    QCOMPARE(recorder.messages().size(), 1);
    QVERIFY(recorder.messages().last().question);
    QCOMPARE(recorder.lastText(), QStringLiteral("Confirma o cancelamento do retorno de alta?"));
    QCOMPARE(w->admission(), desk.internacao);
    QCOMPARE(desk.logs(cdLog), 1);

    recorder.answer({Dialogs::Answer::Yes});
    w->btnCancelarClick();
    QCOMPARE(desk.logs(cdLog), 0);
    QVERIFY(w->cdLog() > cdLog);
    QCOMPARE(desk.logs(w->cdLog()), 1);
    QCOMPARE(w->admission(), 0);
    QVERIFY(Desk::campo(*w, "QXDBEdtBtnCD_INTERNAMENTO")->text().isEmpty());
    QCOMPARE(focusName(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
    QCOMPARE(desk.retornos(), 0);
}

void tst_RetornoAltaPacientes::closingDropsTheHeldLog()
{
    Desk desk;
    auto w = desk.tela();
    // Opening the screen alone creates one log entry, and closing it deletes that entry.
    const int cdLog = w->cdLog();
    QCOMPARE(desk.logs(cdLog), 1);
    w->close();
    QCOMPARE(desk.logs(cdLog), 0);
}

// A screen left open while another desk returned the admission and
// discharged it again: its return, written last, is the event in force.
void tst_RetornoAltaPacientes::openedBeforeAnotherDesksReturnAndDischarge()
{
    // The screen is opened, and so takes its log entry, before the other desk's return at one day
    // ago and its new discharge later that same day.
    Desk desk;
    Hospital &h = desk.h;
    DialogRecorder recorder;
    auto w = desk.tela();

    PedidoRetorno volta;
    volta.internacao = desk.internacao;
    volta.medico = h.medico;
    volta.setor = h.setor;
    volta.quarto = 10;
    volta.leito = 1;
    // The moment is read as separate date and time strings, the same way the screen's two masked
    // edits supply it.
    volta.momento.readDate(data(diasAtras(1, 9, 0)));
    volta.momento.readTime(hora(diasAtras(1, 9, 0)));
    ReturnAfterDischarge(*h.conecta, 1).confirm(volta);
    DischargePatient(*h.conecta, 1).confirm(h.alta(desk.internacao, diasAtras(1, 15, 0)));

    desk.load(*w);
    Desk::moment(*w, minutosAtras(1));
    recorder.clear();
    w->btnConfirmarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("Retorno de alta, realizado com sucesso!"));
    // After this later return the admission counts as one with a return, reports no discharge from
    // PP_INT_GET_DETALHES_INTERNACAO and has the active status.
    QVERIFY(AdmissionStatus(h.c).isInternacaoComRetorno(desk.internacao));
    QCOMPARE(h.count("SELECT CD_ALTA FROM PP_INT_GET_DETALHES_INTERNACAO(?)", {desk.internacao}), 0);
    QCOMPARE(AdmissionStatus(h.c).GetStatusInternacao(desk.internacao), TStatusInternacao::Ativa);
}

// The class is declared in this .cpp file, so moc output is included below to supply its Q_OBJECT
// code.
CORVALIS_TEST_MAIN(tst_RetornoAltaPacientes)
#include "tst_RetornoAltaPacientes.moc"
