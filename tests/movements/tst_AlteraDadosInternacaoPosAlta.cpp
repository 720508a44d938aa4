/*
 * Tests the screen that corrects a discharged admission's physician, specialty, discharge type,
 * destination and discharge moment. Desk builds the shared fixture for each test: a session, a
 * Hospital helper, and one patient admitted four days ago into room 10 bed 1 and discharged an
 * hour ago. It also sets the configuration flag that lets the screen open. A test opens the screen
 * with tela(), loads the admission with load(), and changes lookups with choose() or remocao(). It
 * then calls btnConfirmarClick and checks the recorded dialogs, the focused field and the rows
 * written. Each test creates its DialogRecorder before opening the screen and clears it before the
 * action whose messages it counts.
 */
#include "DialogRecorder.h"
#include "ModalDriver.h"
#include "MovementTestSupport.h"
#include "ScreenTestHelpers.h"
#include "TestMain.h"
#include "TestSession.h"

#include "DischargePatient.h"
#include "TfrmAlteraDadosInternacaoPosAlta.h"
#include "TfrmPesquisaInternacao.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace corvalis;
using namespace corvalis::test;

// Registers Dialogs::Icon with Qt's meta-type system so it can be a QTest data column and be read
// back with QFETCH in checksInTheirOrder.
Q_DECLARE_METATYPE(Dialogs::Icon)

namespace {

// A SUS admission discharged an hour ago (its account exported), with the
// corrections allowed.
struct Desk
{
    // The body runs after the members are initialised in declaration order, so s, h and saida are
    // ready here. Discharging through DischargePatient produces the SUS account that
    // correctsInPlaceAndExportsAgain later reads back with discharge type 11.
    Desk()
        : h(s.db())
    {
        // With "T" the screen opens; closedUnlessTheConfigurationAllows shows that "F" or an empty
        // value makes it refuse on opening.
        h.config(QStringLiteral("FL_ALTERA_MEDICO_INT_APOS_ALTA"), QStringLiteral("T"));
        paciente = h.patient(QStringLiteral("ROSA MARIA"));
        internacao = h.admit(paciente, 10, 1, diasAtras(4));
        DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, saida));
    }

    // Returns a shown, active screen owned by the unique_ptr. Deletion on close is turned off
    // because the cancel test still reads the window after it hides itself.
    std::unique_ptr<TfrmAlteraDadosInternacaoPosAlta> tela()
    {
        auto w = std::make_unique<TfrmAlteraDadosInternacaoPosAlta>(s.session());
        w->setAttribute(Qt::WA_DeleteOnClose, false); // the test owns it
        w->show();
        w->activateWindow();
        // Focus checks through focusName only work on the active window. A screen that never
        // activates only logs a warning here, and the later focus comparisons then fail instead.
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("the correction screen did not become active");
        return w;
    }

    // Finds a child by object name, typed as QLineEdit unless another type is asked for, as in
    // campo<TQXLockup> or campo<QWidget>.
    template<typename T = QLineEdit> static T *campo(QWidget &w, const char *name) { return child<T>(&w, name); }

    static TQXLockup *lookup(QWidget &w, const char *name) { return campo<TQXLockup>(w, name); }

    // FindRecord runs after setCode so the screen reacts to the choice: choosing type 31 enables
    // QXLockupEstado, and choosing 11 disables it again.
    static void choose(QWidget &w, const char *name, const QVariant &code)
    {
        lookup(w, name)->setCode(code);
        lookup(w, name)->FindRecord();
    }

    // Typing the number and calling admissionExit loads the admission. A missing or billed
    // admission instead yields one message, admission() 0 and focus back on this field, as
    // loadingRefusals shows.
    static void load(TfrmAlteraDadosInternacaoPosAlta &w, int internacao)
    {
        campo(w, "QXDBEdtBtnCD_INTERNAMENTO")->setText(QString::number(internacao));
        w.admissionExit();
    }

    // The discharge turned into a transfer to another institution.
    static void remocao(QWidget &w)
    {
        // Discharge type 31 enables the state and city lookups. State, city and institution must
        // then be filled, or confirming stops at checks 4 to 6.
        choose(w, "QXLkpCD_TIPO_ALTA", 31);
        choose(w, "QXLockupEstado", QStringLiteral("PR"));
        choose(w, "QXLockupCidade", 7);
        campo(w, "QXDBEditInstituicao")->setText(QStringLiteral("Santa Casa"));
        campo(w, "QXDBEditMotivoTransf")->setText(QStringLiteral("Hemodiálise"));
        // Runs pending events so the focus and enablement changes from the choices above have
        // settled before the caller checks them, e.g. focus on QXLockupEstado.
        QCoreApplication::processEvents();
    }

    // Declared before h because h's initializer takes s.db().
    TestSession s;
    Hospital h;
    // Sixty minutes before construction, so it is in the past and the discharge passes the future
    // check. It is also the moment the screen must show in its date and time fields.
    const QDateTime saida = minutosAtras(60);
    int paciente = 0;
    int internacao = 0;
};

// Name of the focused widget, or an empty string when nothing has focus.
QString focusName()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return {};
    // A lookup's inner code editor is named edtCodigo, so its parent's name is reported instead.
    // This lets tests compare against lookup names such as QXLockupEstado.
    if (focus->objectName() == u"edtCodigo" && focus->parentWidget())
        return focus->parentWidget()->objectName();
    return focus->objectName();
}

} // namespace

class tst_AlteraDadosInternacaoPosAlta : public QObject
{
    Q_OBJECT
private slots:
    void closedUnlessTheConfigurationAllows();
    void correctsInPlaceAndExportsAgain();
    void checksInTheirOrder_data();
    void checksInTheirOrder();
    void loadingRefusals_data();
    void loadingRefusals();
    void admissionSearchOffersEveryPatient();
    void failedWriteNeverReportsSuccess();
    void cancelClosesWithoutAsking();
};

// A "F" flag and an empty flag must both refuse on opening, each with exactly one Information
// message.
void tst_AlteraDadosInternacaoPosAlta::closedUnlessTheConfigurationAllows()
{
    Desk desk;
    for (const QString &valor : {QStringLiteral("F"), QString()}) {
        desk.h.config(QStringLiteral("FL_ALTERA_MEDICO_INT_APOS_ALTA"), valor);
        DialogRecorder recorder;
        // Held by a QPointer instead of a unique_ptr because the refused screen closes and frees
        // itself; QTRY_VERIFY below waits until the pointer becomes null.
        QPointer<TfrmAlteraDadosInternacaoPosAlta> w = new TfrmAlteraDadosInternacaoPosAlta(desk.s.session());
        QVERIFY(w->refusedOnOpening());
        QCOMPARE(recorder.messages().size(), 1);
        QCOMPARE(recorder.lastText(),
                 QStringLiteral("As configurações do sistema não permitem efetuar este movimento."
                                "\r\nContate o administrador do sistema e verifique as "
                                "configurações."));
        QCOMPARE(recorder.messages().last().icon, Dialogs::Icon::Information);
        QTRY_VERIFY(w.isNull()); // closed and freed
    }
}

// Correcting a discharge overwrites existing rows instead of adding movements, rewrites the
// transfer details and updates the exported SUS account. Afterwards the screen clears itself for
// the next admission.
void tst_AlteraDadosInternacaoPosAlta::correctsInPlaceAndExportsAgain()
{
    Desk desk;
    Hospital &h = desk.h;
    Connection &sus = desk.s.db().sus();
    // Before the correction the exported account carries discharge type 11, the same type the
    // screen shows at load.
    QCOMPARE(sus.scalar(QStringLiteral("SELECT CD_TIPO_ALTA FROM CONTAS_INTERNACAO")).toInt(), 11);
    // Counted before the correction so the later comparison proves that no movement row is added.
    const int movimentos = h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV");
    DialogRecorder recorder;
    auto w = desk.tela();
    Desk::load(*w, desk.internacao);
    QVERIFY(recorder.messages().isEmpty());
    QCOMPARE(w->admission(), desk.internacao);
    QCOMPARE(Desk::campo(*w, "edtCliente")->text(), QStringLiteral("ROSA MARIA"));
    QCOMPARE(Desk::lookup(*w, "QXLkpCD_CONVENIO")->intCode(), 1);
    QCOMPARE(Desk::lookup(*w, "QXLkpCD_MEDICO")->intCode(), h.medico);
    QCOMPARE(Desk::lookup(*w, "QXLkpCD_TIPO_ALTA")->intCode(), 11);
    QCOMPARE(Desk::campo(*w, "QXMaskEdtDT_ALTA")->text(), data(desk.saida));
    QCOMPARE(Desk::campo(*w, "QXMaskEdtHR_ALTA")->text(), hora(desk.saida));
    // Type 11 is not a transfer, so the destination lookups start disabled.
    QVERIFY(!Desk::lookup(*w, "QXLockupEstado")->isEnabled());

    Desk::choose(*w, "QXLkpCD_MEDICO", h.medico2);
    Desk::choose(*w, "QXLkpCD_ESPECIALIDADE", h.especialidade2);
    Desk::remocao(*w);
    QCOMPARE(focusName(), QStringLiteral("QXLockupEstado")); // a removal asks where to
    // Ninety minutes ago is thirty minutes earlier than the original discharge and still in the
    // past, so it passes the date checks.
    const QDateTime corrigida = minutosAtras(90);
    Desk::campo(*w, "QXMaskEdtDT_ALTA")->setText(data(corrigida));
    Desk::campo(*w, "QXMaskEdtHR_ALTA")->setText(hora(corrigida));
    w->btnConfirmarClick();
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), QStringLiteral("Alteração efetuada com sucesso!"));

    // Overwritten in place: no movement added.
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV"), movimentos);
    // count reads the single integer the query returns, here the physician stored in the
    // admission's 'M' movement.
    QCOMPARE(
        h.count("SELECT VALOR1 FROM INT_INTERNAMENTOS_MOV WHERE CD_INTERNAMENTO = ? AND TIPO = 'M'", {desk.internacao}),
        h.medico2);
    QCOMPARE(h.count("SELECT CD_ESPECIALIDADE FROM INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ?", {desk.internacao}),
             h.especialidade2);
    const RowSet alta = h.c.select(QStringLiteral("SELECT A.CD_TIPO_ALTA, A.DT_ALTA, I.DT_ALTA FROM INT_ALTAS A "
                                                  "JOIN INT_INTERNAMENTOS I ON I.CD_INTERNAMENTO = A.CD_INTERNAMENTO"));
    // The corrected type and moment land in both the discharge row and the admission row.
    QCOMPARE(alta.rows().value(0), (QVariantList {31, corrigida, corrigida}));
    QCOMPARE(
        h.c.select(QStringLiteral("SELECT NM_ENTIDADE_REMOCAO, CD_CIDADE, MOTIVO FROM INT_ALTA_TRANSFERENCIA")).rows(),
        (QList<QVariantList> {{QStringLiteral("Santa Casa"), 7, QStringLiteral("Hemodiálise")}}));
    // The billing clerk works from the corrected account.
    QCOMPARE(sus.select(QStringLiteral("SELECT CD_TIPO_ALTA, NM_MEDICO FROM CONTAS_INTERNACAO")).rows(),
             (QList<QVariantList> {{31, QStringLiteral("Dra. Segunda")}}));
    // Ready for the next one.
    QCOMPARE(w->admission(), 0);
    QVERIFY(Desk::campo(*w, "QXDBEdtBtnCD_INTERNAMENTO")->text().isEmpty());
    QCOMPARE(focusName(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));

    // Back to a plain discharge: the destination goes.
    Desk::load(*w, desk.internacao);
    // On reload the saved type is 31, so the destination lookups are enabled and show the stored
    // transfer details.
    QVERIFY(Desk::lookup(*w, "QXLockupEstado")->isEnabled());
    QCOMPARE(Desk::campo(*w, "QXDBEditInstituicao")->text(), QStringLiteral("Santa Casa"));
    QCOMPARE(Desk::lookup(*w, "QXLockupEstado")->codeEdit()->text(), QStringLiteral("PR"));
    Desk::choose(*w, "QXLkpCD_TIPO_ALTA", 11);
    QVERIFY(!Desk::lookup(*w, "QXLockupEstado")->isEnabled());
    recorder.clear();
    w->btnConfirmarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("Alteração efetuada com sucesso!"));
    // Returning to type 11 and confirming deletes the transfer row.
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_ALTA_TRANSFERENCIA"), 0);
    QCOMPARE(h.count("SELECT CD_TIPO_ALTA FROM INT_ALTAS"), 11);
}

// Each row breaks one field while the fields checked before it stay valid. The row number
// therefore gives the order in which btnConfirmarClick reports its first failure, and the icon
// differs by check.
void tst_AlteraDadosInternacaoPosAlta::checksInTheirOrder_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<Dialogs::Icon>("icone");
    QTest::addColumn<QString>("foco");
    using I = Dialogs::Icon;
    QTest::newRow("1 no admission") << "internacao"
                                    << "É necessário escolher uma internação para alterar os dados, verifique!"
                                    << I::Warning << "QXDBEdtBtnCD_INTERNAMENTO";
    QTest::newRow("1 admission without discharge")
        << "aberta"
        << "Esta internação não possui alta, verifique!" << I::Warning << "QXDBEdtBtnCD_INTERNAMENTO";
    QTest::newRow("2 insurer") << "convenio"
                               << "É necessário informar um convênio válido para a alteração, verifique!"
                               << I::Information << "QXLkpCD_CONVENIO";
    QTest::newRow("3 physician") << "medico"
                                 << "É necessário informar um médico válido para a alteração, verifique!"
                                 << I::Information << "QXLkpCD_MEDICO";
    QTest::newRow("4 state") << "estado"
                             << "É necessário informar um estado para a remoção, verifique!" << I::Information
                             << "QXLockupEstado";
    QTest::newRow("5 city") << "cidade"
                            << "É necessário informar uma cidade para a remoção, verifique!" << I::Information
                            << "QXLockupCidade";
    QTest::newRow("6 institution") << "instituicao"
                                   << "É necessário informar o nome da instituição para a remoção, verifique!"
                                   << I::Information << "QXDBEditInstituicao";
    QTest::newRow("7 specialty") << "especialidade"
                                 << "É necessário informar uma especialidade válida para a alteração, verifique!"
                                 << I::Information << "QXLkpCD_ESPECIALIDADE";
    QTest::newRow("8 type") << "tipo"
                            << "Informe o motivo da alta!" << I::Warning << "QXLkpCD_TIPO_ALTA";
    QTest::newRow("9 date") << "data"
                            << "Data da alta é inválida, verifique!" << I::Warning << "QXMaskEdtDT_ALTA";
    QTest::newRow("11 future") << "futuro"
                               << "A data e hora da alta não podem ser maiores que a data e hora atuais, verifique!"
                               << I::Warning << "QXMaskEdtDT_ALTA";
}

void tst_AlteraDadosInternacaoPosAlta::checksInTheirOrder()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    QFETCH(Dialogs::Icon, icone);
    QFETCH(QString, foco);
    Desk desk;
    Hospital &h = desk.h;
    // A second admission, in room 20 from two days ago and never discharged, used for the "aberta"
    // case.
    const int aberta = h.admit(h.patient(), 20, 1, diasAtras(2));
    DialogRecorder recorder;
    auto w = desk.tela();
    Desk::load(*w, caso == u"aberta" ? aberta : desk.internacao);
    // The destination fields are only enabled for a transfer, so those cases first switch to type
    // 31 before blanking one field.
    if (caso == u"estado" || caso == u"cidade" || caso == u"instituicao")
        Desk::remocao(*w);
    if (caso == u"internacao")
        Desk::campo(*w, "QXDBEdtBtnCD_INTERNAMENTO")->clear();
    else if (caso == u"convenio")
        Desk::lookup(*w, "QXLkpCD_CONVENIO")->clear();
    else if (caso == u"medico")
        Desk::lookup(*w, "QXLkpCD_MEDICO")->clear();
    else if (caso == u"estado")
        Desk::lookup(*w, "QXLockupEstado")->clear();
    else if (caso == u"cidade")
        Desk::lookup(*w, "QXLockupCidade")->clear();
    else if (caso == u"instituicao")
        Desk::campo(*w, "QXDBEditInstituicao")->setText(QStringLiteral(" "));
    else if (caso == u"especialidade")
        Desk::lookup(*w, "QXLkpCD_ESPECIALIDADE")->clear();
    else if (caso == u"tipo")
        Desk::lookup(*w, "QXLkpCD_TIPO_ALTA")->clear();
    else if (caso == u"data")
        Desk::campo(*w, "QXMaskEdtDT_ALTA")->setText(QStringLiteral("31/02/2026"));
    else if (caso == u"futuro") {
        // Three minutes ahead of now, so the moment is still later than the current time when the
        // check runs.
        const QDateTime depois = QDateTime::currentDateTime().addSecs(180);
        Desk::campo(*w, "QXMaskEdtDT_ALTA")->setText(data(depois));
        Desk::campo(*w, "QXMaskEdtHR_ALTA")->setText(hora(depois));
    }
    // Snapshot of the discharge rows, compared after the refusal to prove nothing was written.
    const RowSet antes = h.c.select(QStringLiteral("SELECT * FROM INT_ALTAS"));
    recorder.clear();

    w->btnConfirmarClick();
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), mensagem);
    QCOMPARE(recorder.messages().last().icon, icone);
    QCOMPARE(focusName(), foco);
    QCOMPARE(h.c.select(QStringLiteral("SELECT * FROM INT_ALTAS")).rows(), antes.rows());
    // A refusal about the admission itself keeps what was loaded: 0 after the field was cleared,
    // or the open admission's id for "aberta".
    if (caso == u"internacao" || caso == u"aberta")
        QCOMPARE(w->admission(), caso == u"aberta" ? aberta : 0);
}

// These refusals happen while loading, before any confirm, and the dialog title is checked instead
// of the icon.
void tst_AlteraDadosInternacaoPosAlta::loadingRefusals_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("no such admission") << "inexistente"
                                       << "Internação não encontrada !"
                                       << "Atenção";
    QTest::newRow("billed") << "faturada"
                            << "Este atendimento encontra-se FATURADO, portanto não pode ser alterado, verifique!"
                            << "Atendimento já faturado!";
}

void tst_AlteraDadosInternacaoPosAlta::loadingRefusals()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    QFETCH(QString, titulo);
    Desk desk;
    // Every admission gets IS_FATURADO 'G', which the test expects the screen to treat as billed.
    if (caso == u"faturada")
        desk.h.c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET IS_FATURADO = 'G'"));
    DialogRecorder recorder;
    auto w = desk.tela();
    // An id 100 past the fixture's only admission, which no row carries.
    Desk::load(*w, caso == u"inexistente" ? desk.internacao + 100 : desk.internacao);
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), mensagem);
    QCOMPARE(recorder.messages().last().title, titulo);
    QCOMPARE(focusName(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
    QCOMPARE(w->admission(), 0);
    QVERIFY(Desk::campo(*w, "edtCliente")->text().isEmpty());
    recorder.clear();
    // Confirming with nothing loaded must again produce the loading refusal as its first message.
    w->btnConfirmarClick(); // nothing to correct
    QCOMPARE(recorder.messages().first().text, mensagem);
}

void tst_AlteraDadosInternacaoPosAlta::admissionSearchOffersEveryPatient()
{
    Desk desk;
    auto w = desk.tela();
    bool todos = false;
    // Registered before the key press because the search window is modal, so the handler runs
    // while it is open. It records whether the all-patients option starts checked, then loads the
    // fixture's patient and picks its admission.
    onNextModal([&](QWidget *modal) {
        auto *pesquisa = qobject_cast<TfrmPesquisaInternacao *>(modal);
        QVERIFY(pesquisa);
        todos = pesquisa->findChild<QRadioButton *>(QStringLiteral("rbTodosClientes"))->isChecked();
        pesquisa->loadPatient(desk.paciente);
        pesquisa->choose();
    });
    // F6 in the admission field opens the admission search, whose choice is written back into this
    // field.
    QTest::keyClick(Desk::campo(*w, "QXDBEdtBtnCD_INTERNAMENTO"), Qt::Key_F6);
    QVERIFY(todos);
    QCOMPARE(Desk::campo(*w, "QXDBEdtBtnCD_INTERNAMENTO")->text(), QString::number(desk.internacao));
    // After the modal closes, the screen is re-activated so the focus check sees it.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QCOMPARE(focusName(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
}

void tst_AlteraDadosInternacaoPosAlta::failedWriteNeverReportsSuccess()
{
    Desk desk;
    Hospital &h = desk.h;
    // A database exception, raised by a trigger before any update of INT_ALTAS, makes the save
    // fail partway.
    h.c.executeDefinition(QStringLiteral("CREATE EXCEPTION E_TESTE 'falha provocada'"));
    h.c.executeDefinition(QStringLiteral("CREATE TRIGGER TR_TESTE FOR INT_ALTAS BEFORE UPDATE AS "
                                         "BEGIN EXCEPTION E_TESTE; END"));
    DialogRecorder recorder;
    auto w = desk.tela();
    Desk::load(*w, desk.internacao);
    Desk::choose(*w, "QXLkpCD_MEDICO", h.medico2);
    recorder.clear();
    w->btnConfirmarClick();
    // Exactly one Error message, and its text carries the exception's message.
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.messages().first().icon, Dialogs::Icon::Error);
    QVERIFY2(recorder.lastText().contains(u"falha provocada"), qPrintable(recorder.lastText()));
    // Nothing was written, not even what came before the failing statement.
    QCOMPARE(
        h.count("SELECT VALOR1 FROM INT_INTERNAMENTOS_MOV WHERE CD_INTERNAMENTO = ? AND TIPO = 'M'", {desk.internacao}),
        h.medico);
    // After the failure the screen keeps the admission and the chosen physician, so confirming
    // again needs no re-entry.
    QCOMPARE(w->admission(), desk.internacao);
    QCOMPARE(Desk::lookup(*w, "QXLkpCD_MEDICO")->intCode(), h.medico2);
}

// Cancel hides the screen at once, with no confirmation message, even with an admission loaded.
void tst_AlteraDadosInternacaoPosAlta::cancelClosesWithoutAsking()
{
    Desk desk;
    DialogRecorder recorder;
    auto w = desk.tela();
    Desk::load(*w, desk.internacao);
    QTest::mouseClick(Desk::campo<QWidget>(*w, "btnCancelar"), Qt::LeftButton);
    // The window object is still valid here because tela() turned off deletion on close.
    QVERIFY(!w->isVisible());
    QVERIFY(recorder.messages().isEmpty());
}

// The test class is declared in this .cpp, so its moc output is included right after.
CORVALIS_TEST_MAIN(tst_AlteraDadosInternacaoPosAlta)
#include "tst_AlteraDadosInternacaoPosAlta.moc"
