/*
 * Drives the patient status screen the way a clerk does, each test against a fresh TestSession,
 * with DialogRecorder capturing every message box and supplying queued answers. choosePatient
 * types a code and Tab into the lookup, which loads the patient, puts the record in Edit and sets
 * the box and banner from the stored FL_ATIVO. The tests then tick the box and press Gravar or
 * Cancelar. Gravar refuses some deactivations, otherwise asks before writing and resets the screen
 * after a confirmed write. A failed write or a No answer keeps the patient loaded.
 */
#include "DialogRecorder.h"
#include "ModalDriver.h"
#include "ScreenTestHelpers.h"
#include "TestMain.h"
#include "TestSession.h"

#include "ScreenCatalog.h"
#include "TfrmPrincipal.h"
#include "TfrmStatusCliente.h"
#include "data/RecordBuffer.h"
#include "db/DatabaseError.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXLockup.h"
#include "ui/search/TfrmPesquisaClientesNovo.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// The patient field: the code typed, then Tab, as the clerk does.
void choosePatient(TfrmStatusCliente &screen, int code)
{
    // Selecting all and pressing Backspace clears any previous code, so a second call replaces the
    // code instead of appending to it. The Tab that leaves the field is what makes the lookup load
    // the patient.
    auto *lookup = child<TQXLockup>(&screen, "QXLkpREGISTRO");
    lookup->codeEdit()->setFocus();
    lookup->codeEdit()->selectAll();
    QTest::keyClick(lookup->codeEdit(), Qt::Key_Backspace);
    QTest::keyClicks(lookup->codeEdit(), QString::number(code));
    QTest::keyClick(lookup->codeEdit(), Qt::Key_Tab);
}

// Reads the stored flag straight from the table, bypassing the screen, and trims it before
// comparison so padding never counts.
QString active(TestSession &s, int patient)
{
    return s.connection()
        .scalar(QStringLiteral("SELECT FL_ATIVO FROM CLIENTES WHERE REGISTRO = ?"), {patient})
        .toString()
        .trimmed();
}

// A patient in one of the situations the screen cares about.
int patientIn(TestSession &s, const QString &situation, bool activeFlag)
{
    // The situations are "free" (never admitted), "inpatient" (admitted two days ago, no
    // discharge), "recent" (discharged yesterday), "long ago" (discharged 80 days ago) and
    // "deceased" (discharged yesterday with the extra argument 42). Any other string behaves like
    // "free", except that the room is still created.
    Fixtures f = s.fixtures();
    const int patient = f.patient(QStringLiteral("MARIA DAS DORES"));
    // Only an inactive patient gets an explicit 'F'. Otherwise the fixture's own value is kept,
    // which these tests read back as 'T'.
    if (!activeFlag)
        s.connection().execute(QStringLiteral("UPDATE CLIENTES SET FL_ATIVO = 'F' WHERE REGISTRO = ?"), {patient});
    const QDateTime now = QDateTime::currentDateTime();
    if (situation == u"free")
        return patient;
    const int room = f.room(101, 0, 2);
    if (situation == u"inpatient")
        f.admit(room, 1, now.addDays(-2), patient);
    else if (situation == u"recent")
        f.discharge(f.admit(room, 1, now.addDays(-6), patient), now.addDays(-1));
    else if (situation == u"long ago")
        f.discharge(f.admit(room, 1, now.addDays(-90), patient), now.addDays(-80));
    else if (situation == u"deceased")
        f.discharge(f.admit(room, 1, now.addDays(-6), patient), now.addDays(-1), 42);
    return patient;
}

} // namespace

class tst_TfrmStatusCliente : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void menuOpensTheScreen();
    void opensEmpty();
    void bannerFollowsTheStoredFlagAndTheBox_data();
    void bannerFollowsTheStoredFlagAndTheBox();
    void unknownPatientIsNotFound();
    void gravarChecksThenAsks_data();
    void gravarChecksThenAsks();
    void answeringNoChangesNothing();
    void gravarWithoutAPatientWritesNothing();
    void cancelarResets();
    void searchFindsInactivePatientsToo();
    void failingStatementLeavesTheScreenAsItWas();
};

void tst_TfrmStatusCliente::initTestCase()
{
    registerScreens();
}

void tst_TfrmStatusCliente::menuOpensTheScreen()
{
    TestSession s;
    DialogRecorder recorder;
    TfrmPrincipal window(s.session());
    // Opening the screen from the main window's action must show no message at all, and it becomes
    // the active MDI subwindow.
    window.actionNamed(QStringLiteral("ActionAtivaDesativaCliente"))->trigger();
    QMdiSubWindow *sub = window.mdiArea()->activeSubWindow();
    QVERIFY(sub);
    QVERIFY(qobject_cast<TfrmStatusCliente *>(sub->widget()));
    QCOMPARE(sub->widget()->windowTitle(), QStringLiteral("Controle do status do cliente"));
    QVERIFY2(recorder.messages().isEmpty(), qPrintable(recorder.lastText()));
}

void tst_TfrmStatusCliente::opensEmpty()
{
    TestSession s;
    DialogRecorder recorder;
    TfrmStatusCliente screen(s.session());
    showActive(&screen);
    QCOMPARE(screen.windowTitle(), QStringLiteral("Controle do status do cliente"));
    QCOMPARE(focused(), QStringLiteral("QXLkpREGISTRO"));
    QVERIFY(!child<QCheckBox>(&screen, "chkFL_ATIVO")->isChecked());
    QCOMPARE(child<QCheckBox>(&screen, "chkFL_ATIVO")->text(), QStringLiteral("Ativo"));
    QVERIFY(child<QLabel>(&screen, "lblStatus")->text().isEmpty());
    QCOMPARE(child<QPushButton>(&screen, "btnGravar")->text().remove(u'&'), QStringLiteral("Gravar"));
    QCOMPARE(child<QPushButton>(&screen, "btnCancelar")->text().remove(u'&'), QStringLiteral("Cancelar"));
    // A screen with no patient holds its record in Insert state. A found patient switches it to
    // Edit, and a reset goes back to Insert.
    QCOMPARE(screen.record().state(), RecordBuffer::State::Insert);
    // Tab follows the fields, then the buttons.
    QStringList visited {focused()};
    // Three Tabs from the lookup must visit the box and both buttons in order, four widgets
    // counting the start.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focused();
    }
    QCOMPARE(visited,
             (QStringList {QStringLiteral("QXLkpREGISTRO"), QStringLiteral("chkFL_ATIVO"), QStringLiteral("btnGravar"),
                           QStringLiteral("btnCancelar")}));
    QVERIFY(recorder.messages().isEmpty());
}

void tst_TfrmStatusCliente::bannerFollowsTheStoredFlagAndTheBox_data()
{
    QTest::addColumn<QString>("stored"); // FL_ATIVO; "null" for none
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<QString>("afterClick");
    // Each row gives the stored value, the tick and banner expected on loading, and the banner
    // expected after one click. The ATIVO texts carry two spaces around the dash.
    QTest::newRow("T") << "T" << true << "ATIVO  -  Este cliente encontra-se ativado!"
                       << "INATIVO - Este cliente está sendo desativado!";
    QTest::newRow("F") << "F" << false << "INATIVO - Este cliente encontra-se desativado!"
                       << "ATIVO  -  Este cliente está sendo ativado!";
    // A NULL flag loads exactly like 'T': ticked, with the active banner.
    QTest::newRow("null") << "null" << true << "ATIVO  -  Este cliente encontra-se ativado!"
                          << "INATIVO - Este cliente está sendo desativado!";
}

void tst_TfrmStatusCliente::bannerFollowsTheStoredFlagAndTheBox()
{
    QFETCH(QString, stored);
    QFETCH(bool, ticked);
    QFETCH(QString, banner);
    QFETCH(QString, afterClick);
    TestSession s;
    DialogRecorder recorder;
    const int patient = s.fixtures().patient(QStringLiteral("JOANA D'ARC"));
    // The "null" marker becomes a QVariant() so the column really receives NULL.
    s.connection().execute(QStringLiteral("UPDATE CLIENTES SET FL_ATIVO = ? WHERE REGISTRO = ?"),
                           {stored == u"null" ? QVariant() : QVariant(stored), patient});
    TfrmStatusCliente screen(s.session());
    showActive(&screen);
    choosePatient(screen, patient);
    auto *lookup = child<TQXLockup>(&screen, "QXLkpREGISTRO");
    QCOMPARE(lookup->description(), QStringLiteral("JOANA D'ARC"));
    QCOMPARE(screen.record().state(), RecordBuffer::State::Edit);
    auto *ativo = child<QCheckBox>(&screen, "chkFL_ATIVO");
    auto *status = child<QLabel>(&screen, "lblStatus");
    QCOMPARE(ativo->isChecked(), ticked);
    QCOMPARE(status->text(), banner);
    QTest::mouseClick(ativo, Qt::LeftButton);
    QCOMPARE(ativo->isChecked(), !ticked);
    QCOMPARE(status->text(), afterClick);
    // The second click restores the original tick, but the banner keeps the "sendo" wording
    // instead of returning to "encontra-se". For 'T' that gives "ATIVO - Este cliente está sendo
    // ativado!".
    QTest::mouseClick(ativo, Qt::LeftButton);
    QCOMPARE(status->text(),
             ticked ? QStringLiteral("ATIVO  -  Este cliente está sendo ativado!")
                    : QStringLiteral("INATIVO - Este cliente está sendo desativado!"));
    QVERIFY(recorder.messages().isEmpty());
}

void tst_TfrmStatusCliente::unknownPatientIsNotFound()
{
    TestSession s;
    DialogRecorder recorder;
    const int patient = s.fixtures().patient(QStringLiteral("JOANA D'ARC"));
    TfrmStatusCliente screen(s.session());
    showActive(&screen);
    choosePatient(screen, patient);
    QVERIFY(child<QCheckBox>(&screen, "chkFL_ATIVO")->isChecked());
    // Loading a valid patient first proves that the not-found path also clears what was shown.
    // Code 9999 yields one information message, and the screen returns to Insert with the box and
    // banner empty.
    choosePatient(screen, 9999);
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), QStringLiteral("Cliente não localizado, verifique!"));
    QCOMPARE(recorder.messages().first().icon, Dialogs::Icon::Information);
    QCOMPARE(focused(), QStringLiteral("QXLkpREGISTRO"));
    QCOMPARE(screen.record().state(), RecordBuffer::State::Insert);
    QVERIFY(child<TQXLockup>(&screen, "QXLkpREGISTRO")->description().isEmpty());
    QVERIFY(!child<QCheckBox>(&screen, "chkFL_ATIVO")->isChecked());
    QVERIFY(child<QLabel>(&screen, "lblStatus")->text().isEmpty());
    // Only JOANA D'ARC exists, so the count of 1 shows that the Insert-state record is not saved.
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 1); // the appended row is never written
}

void tst_TfrmStatusCliente::gravarChecksThenAsks_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("activeBefore");
    // Only deactivation can be refused. Every reactivation row, even for an inpatient or a
    // deceased patient, expects the question and the write.
    QTest::addColumn<QString>("refusal"); // empty: asked and written
    QTest::newRow("free, deactivate") << "free" << true << "";
    QTest::newRow("discharged long ago, deactivate") << "long ago" << true << "";
    // The in-hospital and recently discharged cases share the "internado" refusal. Discharge 80
    // days ago does not trigger it.
    QTest::newRow("in hospital, deactivate")
        << "inpatient" << true << "Não é possível desativar um cliente internado, verifique!";
    QTest::newRow("recently discharged, deactivate")
        << "recent" << true << "Não é possível desativar um cliente internado, verifique!";
    QTest::newRow("deceased, deactivate")
        << "deceased" << true << "Não é possível desativar um cliente falecido, verifique!";
    QTest::newRow("free, reactivate") << "free" << false << "";
    QTest::newRow("in hospital, reactivate") << "inpatient" << false << "";
    QTest::newRow("recently discharged, reactivate") << "recent" << false << "";
    QTest::newRow("deceased, reactivate") << "deceased" << false << "";
}

void tst_TfrmStatusCliente::gravarChecksThenAsks()
{
    QFETCH(QString, situation);
    QFETCH(bool, activeBefore);
    QFETCH(QString, refusal);
    TestSession s;
    DialogRecorder recorder;
    // The second patient is created only to check, at the end, that the write touched the chosen
    // row alone.
    const int patient = patientIn(s, situation, activeBefore);
    const int other = s.fixtures().patient(QStringLiteral("OUTRA PESSOA"));
    TfrmStatusCliente screen(s.session());
    showActive(&screen);
    choosePatient(screen, patient);
    auto *ativo = child<QCheckBox>(&screen, "chkFL_ATIVO");
    QCOMPARE(ativo->isChecked(), activeBefore);
    QTest::mouseClick(ativo, Qt::LeftButton); // switch it
    // Yes is queued before the click. In refusal rows no question is asked, so either way the
    // recorder ends up holding exactly one message.
    recorder.answer({Dialogs::Answer::Yes});
    QTest::mouseClick(child<QPushButton>(&screen, "btnGravar"), Qt::LeftButton);

    QCOMPARE(recorder.messages().size(), 1);
    const DialogRecorder::Message message = recorder.messages().first();
    if (!refusal.isEmpty()) {
        QCOMPARE(message.text, refusal);
        QCOMPARE(message.title, QStringLiteral("Status Cliente!"));
        QCOMPARE(message.icon, Dialogs::Icon::Information);
        QVERIFY(!message.question);
        QCOMPARE(focused(), QStringLiteral("QXLkpREGISTRO"));
        // Every refusal row starts active, so the stored flag must still be 'T'. The screen keeps
        // the record in Edit with the user's cleared box and the same patient code.
        QCOMPARE(active(s, patient), QStringLiteral("T"));
        // The row stays in edit with the user's tick.
        QCOMPARE(screen.record().state(), RecordBuffer::State::Edit);
        QVERIFY(!ativo->isChecked());
        QCOMPARE(child<TQXLockup>(&screen, "QXLkpREGISTRO")->intCode(), patient);
    } else {
        QVERIFY(message.question);
        QCOMPARE(message.text, QStringLiteral("Tem certeza que deseja alterar o status do cliente?"));
        QCOMPARE(message.icon, Dialogs::Icon::Question);
        // A confirmed write stores the opposite of the starting flag: 'F' for rows that started
        // active, 'T' for the rest.
        QCOMPARE(active(s, patient), activeBefore ? QStringLiteral("F") : QStringLiteral("T"));
        // Reset for the next patient.
        QVERIFY(child<TQXLockup>(&screen, "QXLkpREGISTRO")->codeEdit()->text().isEmpty());
        QVERIFY(child<TQXLockup>(&screen, "QXLkpREGISTRO")->description().isEmpty());
        QVERIFY(!ativo->isChecked());
        QVERIFY(child<QLabel>(&screen, "lblStatus")->text().isEmpty());
        QCOMPARE(focused(), QStringLiteral("QXLkpREGISTRO"));
    }
    QCOMPARE(active(s, other), QStringLiteral("T")); // only that patient
    // Whatever the outcome, Gravar ends enabled and no override cursor is left set.
    QVERIFY(child<QPushButton>(&screen, "btnGravar")->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
}

void tst_TfrmStatusCliente::answeringNoChangesNothing()
{
    TestSession s;
    DialogRecorder recorder;
    const int patient = s.fixtures().patient(QStringLiteral("JOANA D'ARC"));
    TfrmStatusCliente screen(s.session());
    showActive(&screen);
    choosePatient(screen, patient);
    QTest::mouseClick(child<QCheckBox>(&screen, "chkFL_ATIVO"), Qt::LeftButton);
    // Answering No writes nothing and keeps the patient and the pending banner on screen, unlike
    // the reset after a Yes.
    recorder.answer({Dialogs::Answer::No});
    QTest::mouseClick(child<QPushButton>(&screen, "btnGravar"), Qt::LeftButton);
    QCOMPARE(recorder.messages().size(), 1);
    QVERIFY(recorder.messages().first().question);
    QCOMPARE(active(s, patient), QStringLiteral("T"));
    QCOMPARE(child<TQXLockup>(&screen, "QXLkpREGISTRO")->intCode(), patient); // not reset
    QCOMPARE(child<QLabel>(&screen, "lblStatus")->text(),
             QStringLiteral("INATIVO - Este cliente está sendo desativado!"));
}

void tst_TfrmStatusCliente::gravarWithoutAPatientWritesNothing()
{
    TestSession s;
    DialogRecorder recorder;
    s.fixtures().patient(QStringLiteral("JOANA D'ARC"));
    TfrmStatusCliente screen(s.session());
    showActive(&screen);
    // Ticking and saving with no patient loaded gives the same not-found message as an unknown
    // code. The count of active rows stays 1.
    QTest::mouseClick(child<QCheckBox>(&screen, "chkFL_ATIVO"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(&screen, "btnGravar"), Qt::LeftButton);
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), QStringLiteral("Cliente não localizado, verifique!"));
    QCOMPARE(focused(), QStringLiteral("QXLkpREGISTRO"));
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE FL_ATIVO = 'T'")), 1);
}

void tst_TfrmStatusCliente::cancelarResets()
{
    TestSession s;
    DialogRecorder recorder;
    const int patient = s.fixtures().patient(QStringLiteral("JOANA D'ARC"));
    TfrmStatusCliente screen(s.session());
    showActive(&screen);
    choosePatient(screen, patient);
    QTest::mouseClick(child<QCheckBox>(&screen, "chkFL_ATIVO"), Qt::LeftButton);
    // Cancelar asks nothing, leaves the stored flag as it was and clears the screen back to Insert
    // with focus on the lookup.
    QTest::mouseClick(child<QPushButton>(&screen, "btnCancelar"), Qt::LeftButton);
    QVERIFY(recorder.messages().isEmpty()); // no question
    QCOMPARE(active(s, patient), QStringLiteral("T"));
    QVERIFY(child<TQXLockup>(&screen, "QXLkpREGISTRO")->codeEdit()->text().isEmpty());
    QVERIFY(!child<QCheckBox>(&screen, "chkFL_ATIVO")->isChecked());
    QVERIFY(child<QLabel>(&screen, "lblStatus")->text().isEmpty());
    QCOMPARE(screen.record().state(), RecordBuffer::State::Insert);
    QCOMPARE(focused(), QStringLiteral("QXLkpREGISTRO"));
}

void tst_TfrmStatusCliente::searchFindsInactivePatientsToo()
{
    TestSession s;
    DialogRecorder recorder;
    const int inactive = patientIn(s, QStringLiteral("free"), false);
    TfrmStatusCliente screen(s.session());
    showActive(&screen);
    auto *lookup = child<TQXLockup>(&screen, "QXLkpREGISTRO");
    lookup->codeEdit()->setFocus();
    // Starts at -1 so that a handler that never ran fails the comparison with 1.
    int listed = -1;
    // The handler is registered before F6 because the search dialog is modal and blocks until it
    // is closed. It types "MARIA", searches with Return, records how many rows are shown, and
    // picks the row with a second Return.
    onNextModal([&](QWidget *modal) {
        auto *search = qobject_cast<TfrmPesquisaClientesNovo *>(modal);
        QTest::keyClicks(search->text(), QStringLiteral("MARIA"));
        QTest::keyClick(search->text(), Qt::Key_Return);
        listed = search->grid()->rowCountShown();
        QTest::keyClick(search->grid(), Qt::Key_Return);
    });
    QTest::keyClick(lookup->codeEdit(), Qt::Key_F6);
    // One listed row shows that the inactive patient appears in the search, and picking it loads
    // the patient with the inactive banner.
    QCOMPARE(listed, 1);
    QCOMPARE(lookup->intCode(), inactive);
    QCOMPARE(screen.focusWidget(), lookup->codeEdit());
    QCOMPARE(screen.record().state(), RecordBuffer::State::Edit);
    QCOMPARE(child<QLabel>(&screen, "lblStatus")->text(),
             QStringLiteral("INATIVO - Este cliente encontra-se desativado!"));
    QVERIFY(recorder.messages().isEmpty());
}

void tst_TfrmStatusCliente::failingStatementLeavesTheScreenAsItWas()
{
    TestSession s;
    DialogRecorder recorder;
    const int patient = s.fixtures().patient(QStringLiteral("JOANA D'ARC"));
    // The trigger raises the exception on every update of CLIENTES, so the status write fails
    // inside the database.
    s.connection().executeDefinition(QStringLiteral("CREATE EXCEPTION EX_TESTE_STATUS 'alteração recusada'"));
    s.connection().executeDefinition(QStringLiteral(
        "CREATE TRIGGER TR_TESTE_STATUS FOR CLIENTES BEFORE UPDATE AS BEGIN EXCEPTION EX_TESTE_STATUS; END"));
    TfrmStatusCliente screen(s.session());
    showActive(&screen);
    choosePatient(screen, patient);
    QTest::mouseClick(child<QCheckBox>(&screen, "chkFL_ATIVO"), Qt::LeftButton);
    recorder.answer({Dialogs::Answer::Yes});
    // The handler is called directly rather than through a click, so the DatabaseError reaches the
    // test and can be asserted. Afterwards the patient stays loaded in Edit, the button is enabled
    // again, no cursor is left and the flag is unchanged.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, screen.btnGravarClick());
    QCOMPARE(child<TQXLockup>(&screen, "QXLkpREGISTRO")->intCode(), patient); // not reset
    QCOMPARE(screen.record().state(), RecordBuffer::State::Edit);
    QVERIFY(child<QPushButton>(&screen, "btnGravar")->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(active(s, patient), QStringLiteral("T"));
}

CORVALIS_TEST_MAIN(tst_TfrmStatusCliente)
#include "tst_TfrmStatusCliente.moc"
