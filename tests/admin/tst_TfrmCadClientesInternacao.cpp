/*
 * Drives the client register screen TfrmCadClientesInternacao as a clerk would, through key
 * clicks, mouse clicks and menu actions, and checks its action choice rgAcao, Cadastro or
 * Internamento. The preselected action comes either from FL_ACAO_CADASTRO_CLIENTE, which
 * storeAction stores per user, or from the menu entry that opened the screen. The patient's status
 * can disable the choice. A save with Internamento chosen hands the patient to an
 * application-modal admission screen. expectAdmissionScreen and onNextModal catch that screen, or
 * its bed search, while the click is still running, so they must be set up before the click.
 * DialogRecorder collects the message boxes and feeds queued answers to questions.
 */
#include "DialogRecorder.h"
#include "ModalDriver.h"
#include "TestMain.h"
#include "TestSession.h"

#include "ScreenCatalog.h"
#include "TfrmCadClientesInternacao.h"
#include "TfrmInternaPaciente.h"
#include "TfrmPesquisaQuartoLeitoInternamento.h"
#include "TfrmPrincipal.h"
#include "auth/UserDirectory.h"
#include "db/TFrmConecta.h"
#include "services/BaseServices.h"
#include "services/Session.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Finds a descendant by object name. A missing widget aborts the whole run with qFatal, because
// this helper returns a pointer and cannot report a test failure.
template<typename T = QWidget> T *child(QWidget *screen, const char *name)
{
    T *found = screen->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s on the screen", name);
    return found;
}

void showActive(QWidget *screen)
{
    // Key clicks go to the focus widget, so the screen must be shown and active before any test
    // types into it.
    screen->show();
    QApplication::setActiveWindow(screen);
    QVERIFY(QTest::qWaitForWindowActive(screen));
}

void type(QWidget *field, const QString &text)
{
    // Compound fields hand their focus to an inner editor. Typing goes there so the keys reach the
    // widget that handles them.
    QWidget *target = field->focusProxy() ? field->focusProxy() : field;
    target->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(target)) {
        // Clears the editor as a user would, select all and then Backspace, and puts the cursor at
        // the start so masked input fills from the first position.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        edit->home(false);
    }
    // Sent as separate key clicks, so masks, validators and key handlers see the text exactly as
    // typed, e.g. 17051980 into the birth date mask.
    QTest::keyClicks(target, text);
}

QString focused()
{
    QWidget *w = QApplication::focusWidget();
    // Gives a readable name when nothing has focus, so a failing comparison shows it.
    return w ? w->objectName() : QStringLiteral("<nenhum>");
}

// Opens a patient on the register as the clerk does: the code, then Tab.
void openPatient(TfrmCadClientesInternacao &screen, int code)
{
    type(screen.fieldWidget(QStringLiteral("REGISTRO")), QString::number(code));
    // Leaving the code field with Tab loads the record; the check confirms the screen now holds
    // that patient.
    QTest::keyClick(screen.fieldWidget(QStringLiteral("REGISTRO")), Qt::Key_Tab);
    QCOMPARE(screen.value(QStringLiteral("REGISTRO")).toInt(), code);
}

void storeAction(TestSession &s, int user, const QString &value)
{
    // Passing the user id as the last argument keeps the value per user; the company-wide settings
    // in the tests below are written without it.
    s.services().config.GloSetConfigSystemValue(QStringLiteral("EMPRESA"), QStringLiteral("FL_ACAO_CADASTRO_CLIENTE"),
                                                QStringLiteral("1"), value, QString::number(user));
}

// What became of the admission screen opened by a save.
struct Handover
{
    // Set only by the watcher, so it stays false when no modal appears.
    bool opened = false;
    QString className;
    // True when the admission screen is a top-level window rather than a child of the register or
    // of an MDI area.
    bool window = false;
    // True only for application modality; window modality counts as not modal.
    bool modal = false;
    // Whether the register was still visible while the admission screen was up.
    bool visibleRegister = false;
    // Becomes null once the widget is deleted, which lets a test check that the admission screen
    // was freed after closing.
    QPointer<QWidget> screen;
};

// Watches for the admission screen; once it shows, notes what it is and
// closes it as the clerk would.
void expectAdmissionScreen(Handover &handover, QWidget *registerScreen)
{
    // The callback runs for the next modal widget shown, inside the save's click. It holds
    // handover by reference, so handover must outlive that click. Closing the modal lets the click
    // return.
    onNextModal([&handover, registerScreen](QWidget *modal) {
        handover.opened = true;
        handover.className = QString::fromLatin1(modal->metaObject()->className());
        handover.window = modal->isWindow();
        handover.modal = modal->windowModality() == Qt::ApplicationModal;
        handover.visibleRegister = registerScreen->isVisible();
        handover.screen = modal;
        modal->close();
    });
}

} // namespace

class tst_TfrmCadClientesInternacao : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void actionIsPreselectedFromTheStoredValue_data();
    void actionIsPreselectedFromTheStoredValue();
    void menuEntriesPreselectTheirAction_data();
    void menuEntriesPreselectTheirAction();
    void oneUsersActionDoesNotChangeAnothers();
    void actionFollowsThePatientsStatus_data();
    void actionFollowsThePatientsStatus();
    void tabGoesThroughTheActionBeforeTheButtons();
    void newPatientSavedForAdmissionOpensTheAdmissionScreen();
    void registerAndAdmitThroughTheScreens();
    void registeringOnlyOpensNothing();
    void failedSaveDoesNotLeadToTheAdmission();
    void statusDecidesAfterTheSave_data();
    void statusDecidesAfterTheSave();
    void recentDischargeAsksFirst_data();
    void recentDischargeAsksFirst();
};

void tst_TfrmCadClientesInternacao::initTestCase()
{
    // Runs once, before any test builds a screen or a main window.
    registerScreens();
}

void tst_TfrmCadClientesInternacao::actionIsPreselectedFromTheStoredValue_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("action");
    // Only a value that reads as 1 after trimming blanks preselects Internamento; 0, a missing
    // value and non-numeric text fall back to Cadastro.
    QTest::newRow("1") << "1" << int(TfrmCadClientesInternacao::Internamento);
    QTest::newRow("0") << "0" << int(TfrmCadClientesInternacao::Cadastro);
    QTest::newRow("unset") << "" << int(TfrmCadClientesInternacao::Cadastro);
    QTest::newRow("not a number") << "sim" << int(TfrmCadClientesInternacao::Cadastro);
    QTest::newRow("spaces around 1") << " 1 " << int(TfrmCadClientesInternacao::Internamento);
}

void tst_TfrmCadClientesInternacao::actionIsPreselectedFromTheStoredValue()
{
    QFETCH(QString, stored);
    QFETCH(int, action);
    TestSession s;
    // The unset row writes nothing, so the screen sees no stored value at all.
    if (!stored.isEmpty())
        storeAction(s, s.session().GetUserConnected(), stored);
    TfrmCadClientesInternacao screen(s.session());
    QCOMPARE(screen.chosenAction(), action);
    QCOMPARE(screen.rgAcao()->title(), QStringLiteral("Ação:"));
    QCOMPARE(child<QRadioButton>(&screen, "rbCadastro")->text(), QStringLiteral("Cadastro"));
    QCOMPARE(child<QRadioButton>(&screen, "rbInternamento")->text(), QStringLiteral("Internamento"));
    // Relies on Internamento converting to 1, as the data rows pair a stored 1 with it.
    QCOMPARE(child<QRadioButton>(&screen, "rbInternamento")->isChecked(), action == 1);
    QVERIFY(screen.rgAcao()->isEnabled()); // a new record
}

void tst_TfrmCadClientesInternacao::menuEntriesPreselectTheirAction_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("chosen");
    // Each menu entry opens the same screen with its own action, whatever is stored; these rows
    // store nothing.
    QTest::newRow("Interna cliente") << "actInternaCliente" << int(TfrmCadClientesInternacao::Internamento);
    QTest::newRow("Clientes") << "ActionCadClientes" << int(TfrmCadClientesInternacao::Cadastro);
}

void tst_TfrmCadClientesInternacao::menuEntriesPreselectTheirAction()
{
    QFETCH(QString, action);
    QFETCH(int, chosen);
    TestSession s;
    DialogRecorder recorder;
    TfrmPrincipal window(s.session());
    window.actionNamed(action)->trigger();
    // The entry opens the screen as the active MDI subwindow of the main window.
    QMdiSubWindow *active = window.mdiArea()->activeSubWindow();
    QVERIFY(active);
    auto *screen = qobject_cast<TfrmCadClientesInternacao *>(active->widget());
    QVERIFY(screen);
    QCOMPARE(screen->chosenAction(), chosen);
    // Opening through the menu must show no message box; on failure the last text is reported.
    QVERIFY2(recorder.messages().isEmpty(), qPrintable(recorder.lastText()));
}

void tst_TfrmCadClientesInternacao::oneUsersActionDoesNotChangeAnothers()
{
    TestSession s;
    // A second user, so that two sessions can hold different stored actions on the same
    // connection.
    const int other
        = UserDirectory(s.connection()).createUser(QStringLiteral("recepcao"), QStringLiteral("senha-123"), false);
    Session otherSession(s.session().conecta(), UserDirectory(s.connection()).find(other));
    QVERIFY(otherSession.GetUserConnected() != s.session().GetUserConnected());

    storeAction(s, s.session().GetUserConnected(), QStringLiteral("1"));
    storeAction(s, other, QStringLiteral("0"));
    {
        TfrmCadClientesInternacao mine(s.session());
        TfrmCadClientesInternacao theirs(otherSession);
        QCOMPARE(mine.chosenAction(), int(TfrmCadClientesInternacao::Internamento));
        QCOMPARE(theirs.chosenAction(), int(TfrmCadClientesInternacao::Cadastro));
    }
    // The other user opens "Interna cliente": this user's choice stays.
    {
        // The window is destroyed at the end of this block, after both entries have opened their
        // screens for the other user.
        TfrmPrincipal window(otherSession);
        window.actionNamed(QStringLiteral("actInternaCliente"))->trigger();
        window.actionNamed(QStringLiteral("ActionCadClientes"))->trigger();
    }
    // After the other user's menu entries, this user still reads Internamento and the other user
    // still reads Cadastro.
    TfrmCadClientesInternacao mine(s.session());
    QCOMPARE(mine.chosenAction(), int(TfrmCadClientesInternacao::Internamento));
    TfrmCadClientesInternacao theirs(otherSession);
    QCOMPARE(theirs.chosenAction(), int(TfrmCadClientesInternacao::Cadastro));
}

void tst_TfrmCadClientesInternacao::actionFollowsThePatientsStatus_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("enabled");
    // The choice stays open for a free patient and for one discharged recently. It is disabled for
    // a patient in hospital, deceased or deactivated.
    QTest::newRow("free") << "free" << true;
    QTest::newRow("discharged recently") << "recent" << true;
    QTest::newRow("in hospital") << "inpatient" << false;
    QTest::newRow("deceased") << "deceased" << false;
    QTest::newRow("deactivated") << "inactive" << false;
}

void tst_TfrmCadClientesInternacao::actionFollowsThePatientsStatus()
{
    QFETCH(QString, situation);
    QFETCH(bool, enabled);
    TestSession s;
    DialogRecorder recorder;
    Fixtures f = s.fixtures();
    const int patient = f.patient(QStringLiteral("MARIA DAS DORES"));
    const int room = f.room(101, 0, 2);
    const QDateTime now = QDateTime::currentDateTime();
    // Builds the situation before the screen opens. In hospital means admitted 3 days ago with no
    // discharge. Recent means admitted 5 days ago and discharged yesterday. Deceased uses the same
    // dates with the three-argument discharge. Inactive is marked inactive in CLIENTES.
    if (situation == u"inpatient") {
        f.admit(room, 1, now.addDays(-3), patient);
    } else if (situation == u"recent") {
        f.discharge(f.admit(room, 1, now.addDays(-5), patient), now.addDays(-1));
    } else if (situation == u"deceased") {
        f.discharge(f.admit(room, 1, now.addDays(-5), patient), now.addDays(-1), 41);
    } else if (situation == u"inactive") {
        s.connection().execute(QStringLiteral("UPDATE CLIENTES SET FL_ATIVO = 'F' WHERE REGISTRO = ?"), {patient});
    }
    // Internamento is stored, so a disabled choice shows as the drop back to Cadastro checked
    // below.
    storeAction(s, s.session().GetUserConnected(), QStringLiteral("1"));
    TfrmCadClientesInternacao screen(s.session());
    showActive(&screen);
    // Still a new record here, so the choice is enabled before any patient is loaded.
    QVERIFY(screen.rgAcao()->isEnabled());
    openPatient(screen, patient);
    QCOMPARE(screen.rgAcao()->isEnabled(), enabled);
    QCOMPARE(screen.chosenAction(),
             int(enabled ? TfrmCadClientesInternacao::Internamento : TfrmCadClientesInternacao::Cadastro));
    // A new record opens the choice again.
    screen.newRecord();
    QVERIFY(screen.rgAcao()->isEnabled());
    // No situation here may raise a message box while the patient opens.
    QVERIFY2(recorder.messages().isEmpty(), qPrintable(recorder.lastText()));
}

void tst_TfrmCadClientesInternacao::tabGoesThroughTheActionBeforeTheButtons()
{
    TestSession s;
    DialogRecorder recorder;
    TfrmCadClientesInternacao screen(s.session());
    showActive(&screen);
    // Starts from the CPF field, which the test expects to come right before the action choice in
    // the tab order.
    QWidget *cpf = screen.fieldWidget(QStringLiteral("CPF_CLI"));
    cpf->setFocus();
    QStringList visited;
    // Three Tabs, each sent to whatever has focus at that moment.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focused();
    }
    // The checked item of the choice takes the focus, as in any radio group.
    QCOMPARE(visited,
             (QStringList {QStringLiteral("rbCadastro"), QStringLiteral("btnGravar"), QStringLiteral("btnCancelar")}));
    // Two Backtabs walk back past Cancel and Save to the checked radio button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(focused(), QStringLiteral("rbCadastro"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right); // arrows move within the choice
    QCOMPARE(focused(), QStringLiteral("rbInternamento"));
    // Moving with the arrow also checks the button, which changes the chosen action.
    QCOMPARE(screen.chosenAction(), int(TfrmCadClientesInternacao::Internamento));
    QVERIFY2(recorder.messages().isEmpty(), qPrintable(recorder.lastText()));
}

void tst_TfrmCadClientesInternacao::newPatientSavedForAdmissionOpensTheAdmissionScreen()
{
    TestSession s;
    DialogRecorder recorder;
    // With Internamento stored, saving a new patient leads into the admission.
    storeAction(s, s.session().GetUserConnected(), QStringLiteral("1"));
    TfrmCadClientesInternacao screen(s.session());
    showActive(&screen);
    // Typed in lower case with an apostrophe; the query below finds the name stored in upper case
    // with the apostrophe kept.
    type(screen.fieldWidget(QStringLiteral("NOME")), QStringLiteral("joao d'avila"));
    // Digits only: the birth date mask supplies the separators.
    type(screen.fieldWidget(QStringLiteral("NASCIMENTO")), QStringLiteral("17051980"));
    auto *sexo = qobject_cast<QComboBox *>(screen.fieldWidget(QStringLiteral("SEXO")));
    sexo->setCurrentIndex(sexo->findText(QStringLiteral("Masculino")));

    Handover handover;
    // Set up before the click, since the admission screen opens and is closed while the click is
    // still running.
    expectAdmissionScreen(handover, &screen);
    QTest::mouseClick(screen.btnGravar(), Qt::LeftButton);
    // The new record's code, read from the database to compare with the screen's referral and with
    // the message.
    const int saved
        = s.connection()
              .scalar(QStringLiteral("SELECT REGISTRO FROM CLIENTES WHERE NOME = ?"), {QStringLiteral("JOAO D'AVILA")})
              .toInt();
    QVERIFY(saved > 0);
    QVERIFY(handover.opened);
    // The class name from metaObject includes the namespace.
    QCOMPARE(handover.className, QStringLiteral("corvalis::TfrmInternaPaciente"));
    QVERIFY(handover.window); // its own window, not a child of the main window
    QVERIFY(handover.modal);
    QVERIFY(handover.visibleRegister);
    // The screen remembers which patient it handed to the admission.
    QCOMPARE(screen.referredPatient(), saved);
    QVERIFY(!handover.screen); // freed once closed
    // Exactly one message. The confirmation for a new record carries the new code, e.g. "Código:
    // 7." for code 7.
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.messages().first().text, QStringLiteral("Registro gravado com sucesso! Código: %1.").arg(saved));
    // The register is back as it was: a new record, the action kept.
    QVERIFY(screen.isNewRecord());
    QCOMPARE(screen.chosenAction(), int(TfrmCadClientesInternacao::Internamento));
}

void tst_TfrmCadClientesInternacao::registerAndAdmitThroughTheScreens()
{
    TestSession s;
    Fixtures f = s.fixtures();
    const int sector = f.sector(QStringLiteral("Posto 2"));
    // The room the bed search will offer; the admission takes the first row of that search.
    f.room(21, sector, 1);
    const int specialty = f.specialty(QStringLiteral("Clínica Médica"));
    const int doctor = f.physician(QStringLiteral("Dr. Anselmo"));
    DialogRecorder recorder;
    storeAction(s, s.session().GetUserConnected(), QStringLiteral("1"));
    TfrmCadClientesInternacao screen(s.session());
    showActive(&screen);
    type(screen.fieldWidget(QStringLiteral("NOME")), QStringLiteral("maria das dores"));
    type(screen.fieldWidget(QStringLiteral("NASCIMENTO")), QStringLiteral("02021962"));
    auto *sexo = qobject_cast<QComboBox *>(screen.fieldWidget(QStringLiteral("SEXO")));
    sexo->setCurrentIndex(sexo->findText(QStringLiteral("Feminino")));

    // The admission screen the save opens: the clerk fills it and confirms.
    bool confirmed = false;
    // Runs when the save shows the admission screen. It fills the insurer, specialty and physician
    // lookups by code and Tab, picks a bed, sets yesterday as the admission date and confirms.
    onNextModal([&](QWidget *modal) {
        auto *admission = qobject_cast<TfrmInternaPaciente *>(modal);
        // A failing QVERIFY here leaves only this callback; the outer test then fails on
        // confirmed.
        QVERIFY(admission);
        const auto lookup = [admission](const char *name, int code) {
            auto *l = admission->findChild<TQXLockup *>(QString::fromLatin1(name));
            // Codes are typed like any field, and Tab leaves the code edit so the lookup resolves
            // the code.
            type(l->codeEdit(), QString::number(code));
            QTest::keyClick(l->codeEdit(), Qt::Key_Tab);
        };
        lookup("QXLkpCD_CONVENIO", 1);
        lookup("QXLkpCD_ESPECIALIDADE", specialty);
        lookup("QXLkpCD_MEDICO", doctor);
        // Registered before the search button is clicked, since the bed search is modal and runs
        // inside that click; it chooses the first row.
        onNextModal([](QWidget *beds) { static_cast<TfrmPesquisaQuartoLeitoInternamento *>(beds)->choose(0); });
        QTest::mouseClick(admission->findChild<QWidget *>(QStringLiteral("btnPesquisaQuarto")), Qt::LeftButton);
        admission->findChild<TQXMaskEdit *>(QStringLiteral("QXMaskEdtDT_INTERNAMENTO"))
            ->setDate(QDate::currentDate().addDays(-1));
        // Called directly rather than through a click; a successful admission hides the screen.
        admission->btnConfirmarClick();
        confirmed = !admission->isVisible();
        // Closing a refused admission lets the save's click return, so the test can report the
        // last message instead of waiting forever.
        if (!confirmed)
            admission->close();
    });
    QTest::mouseClick(screen.btnGravar(), Qt::LeftButton);

    const int saved = s.connection()
                          .scalar(QStringLiteral("SELECT REGISTRO FROM CLIENTES WHERE NOME = ?"),
                                  {QStringLiteral("MARIA DAS DORES")})
                          .toInt();
    QVERIFY(saved > 0);
    // On failure, the last message says why the admission was refused.
    QVERIFY2(confirmed, qPrintable(recorder.lastText()));
    QCOMPARE(recorder.lastText(), QStringLiteral("Internamento efetuado com sucesso!"));
    // Exactly one open admission, with no discharge date, for her under the chosen specialty.
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM INT_INTERNAMENTOS WHERE CD_PACIENTE = ? AND DT_ALTA IS NULL "
                                    "AND CD_ESPECIALIDADE = ?"),
                     {saved, specialty}),
             1);
    // The bed is taken by her now.
    QCOMPARE(
        s.connection()
            .scalar(QStringLiteral("SELECT CD_PACIENTE FROM INT_INTERNAMENTOS I WHERE I.CD_INTERNAMENTO = "
                                   "(SELECT CD_INTERNAMENTO FROM PP_INT_GET_OCUPANTE_LEITO(21, 1, CURRENT_TIMESTAMP))"))
            .toInt(),
        saved);
}

void tst_TfrmCadClientesInternacao::registeringOnlyOpensNothing()
{
    TestSession s;
    DialogRecorder recorder;
    const int patient = s.fixtures().patient(QStringLiteral("ANA PAULA"));
    TfrmCadClientesInternacao screen(s.session());
    showActive(&screen);
    // Nothing is stored, so the screen starts on Cadastro.
    QCOMPARE(screen.chosenAction(), int(TfrmCadClientesInternacao::Cadastro));
    openPatient(screen, patient);
    QTest::mouseClick(screen.btnGravar(), Qt::LeftButton);
    // Lets any queued modal appear before checking that none is active.
    QApplication::processEvents();
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(screen.referredPatient(), 0);
    // Saving an existing record confirms without a code, unlike the new record above.
    QCOMPARE(recorder.lastText(), QStringLiteral("Registro gravado com sucesso!"));
}

void tst_TfrmCadClientesInternacao::failedSaveDoesNotLeadToTheAdmission()
{
    TestSession s;
    DialogRecorder recorder;
    storeAction(s, s.session().GetUserConnected(), QStringLiteral("1"));
    TfrmCadClientesInternacao screen(s.session());
    showActive(&screen);
    // Only a birth date is given, and the missing name makes the save refuse.
    type(screen.fieldWidget(QStringLiteral("NASCIMENTO")), QStringLiteral("17051980"));
    QTest::mouseClick(screen.btnGravar(), Qt::LeftButton);
    QCOMPARE(recorder.lastText(), QStringLiteral("O campo \"Nome\" é obrigatório, verifique!"));
    QApplication::processEvents();
    QVERIFY(!QApplication::activeModalWidget());
    // A refused save refers no patient to the admission.
    QCOMPARE(screen.referredPatient(), 0);

    // Nor does a cancelled record, even after an earlier refused save.
    recorder.answer({Dialogs::Answer::Yes});
    QTest::mouseClick(screen.btnCancelar(), Qt::LeftButton);
    QCOMPARE(screen.referredPatient(), 0);
    // Neither the refused save nor the cancel left a client row.
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 0);
}

void tst_TfrmCadClientesInternacao::statusDecidesAfterTheSave_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("ignoraRetroativo");
    QTest::addColumn<bool>("admitted");
    QTest::addColumn<QString>("warning");
    // Only T lets a deceased patient be admitted; F, unset and other text refuse with the death
    // warning. A patient in hospital is refused even with T set.
    QTest::newRow("free") << "free"
                          << "" << true << "";
    QTest::newRow("in hospital") << "inpatient"
                                 << "T" << false << "Este cliente já encontra-se internado, por favor verifique!";
    QTest::newRow("deceased, retroactive allowed") << "deceased"
                                                   << "T" << true << "";
    QTest::newRow("deceased, retroactive off")
        << "deceased"
        << "F" << false << "Este cliente possui registro de falecimento, por favor verifique!";
    QTest::newRow("deceased, retroactive unset")
        << "deceased"
        << "" << false << "Este cliente possui registro de falecimento, por favor verifique!";
    QTest::newRow("deceased, retroactive not T")
        << "deceased"
        << "S" << false << "Este cliente possui registro de falecimento, por favor verifique!";
}

void tst_TfrmCadClientesInternacao::statusDecidesAfterTheSave()
{
    QFETCH(QString, situation);
    QFETCH(QString, ignoraRetroativo);
    QFETCH(bool, admitted);
    QFETCH(QString, warning);
    TestSession s;
    DialogRecorder recorder;
    Fixtures f = s.fixtures();
    // Written company-wide, without a user; the unset row leaves the setting absent.
    if (!ignoraRetroativo.isEmpty())
        s.services().config.GloSetConfigSystemValue(QStringLiteral("EMPRESA"),
                                                    QStringLiteral("FL_IGNORA_DATA_INTERNA_RETROATIVO"),
                                                    QStringLiteral("1"), ignoraRetroativo);
    const int patient = f.patient(QStringLiteral("MARIA DAS DORES"));
    const int room = f.room(101, 0, 2);
    storeAction(s, s.session().GetUserConnected(), QStringLiteral("1"));
    TfrmCadClientesInternacao screen(s.session());
    showActive(&screen);
    openPatient(screen, patient);
    // The patient is still free here, so the stored Internamento stands when the record opens.
    QCOMPARE(screen.chosenAction(), int(TfrmCadClientesInternacao::Internamento));
    // Another workstation changes the patient's situation while the register shows them.
    const QDateTime now = QDateTime::currentDateTime();
    // Changed only after the record is open, so the save must decide from the status in the
    // database at that moment, not from the one loaded.
    if (situation == u"inpatient")
        f.admit(room, 1, now.addSecs(-3600), patient);
    else if (situation == u"deceased")
        f.discharge(f.admit(room, 1, now.addDays(-30), patient), now.addDays(-20), 41);

    Handover handover;
    // The test watches for the admission screen only in rows where it must open; elsewhere
    // handover.opened stays false.
    if (admitted)
        expectAdmissionScreen(handover, &screen);
    // Drops any earlier message, so the indexes below count from the save.
    recorder.clear();
    QTest::mouseClick(screen.btnGravar(), Qt::LeftButton);
    QApplication::processEvents();
    QCOMPARE(handover.opened, admitted);
    QCOMPARE(screen.referredPatient(), admitted ? patient : 0);
    QVERIFY(!QApplication::activeModalWidget());
    // The record is saved in every row; the status only decides what follows the save.
    QCOMPARE(recorder.messages().first().text, QStringLiteral("Registro gravado com sucesso!"));
    if (warning.isEmpty()) {
        QCOMPARE(recorder.messages().size(), 1);
    } else {
        QCOMPARE(recorder.messages().size(), 2);
        QCOMPARE(recorder.messages().last().text, warning);
        // The refusal is a plain warning, not a question.
        QCOMPARE(recorder.messages().last().icon, Dialogs::Icon::Warning);
        QVERIFY(!recorder.messages().last().question);
    }
}

void tst_TfrmCadClientesInternacao::recentDischargeAsksFirst_data()
{
    QTest::addColumn<QString>("limit"); // FL_QT_DIAS_RETORNO_ALTA
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<int>("shownLimit");
    QTest::addColumn<bool>("answerYes");
    // An empty limit stores nothing and the question shows 5 days; a discharge 2 days ago falls
    // within it.
    QTest::newRow("default answer") << "" << 2 << 5 << false;
    QTest::newRow("yes") << "" << 2 << 5 << true;
    QTest::newRow("configured limit, yes") << "10" << 7 << 10 << true;
    // A discharge today still asks, with 0 days shown against a limit of 3.
    QTest::newRow("discharged today, no") << "3" << 0 << 3 << false;
}

void tst_TfrmCadClientesInternacao::recentDischargeAsksFirst()
{
    QFETCH(QString, limit);
    QFETCH(int, daysAgo);
    QFETCH(int, shownLimit);
    QFETCH(bool, answerYes);
    TestSession s;
    DialogRecorder recorder;
    Fixtures f = s.fixtures();
    // Written company-wide, and only when the row gives a limit.
    if (!limit.isEmpty())
        s.services().config.GloSetConfigSystemValue(
            QStringLiteral("EMPRESA"), QStringLiteral("FL_QT_DIAS_RETORNO_ALTA"), QStringLiteral("1"), limit);
    const int patient = f.patient(QStringLiteral("MARIA DAS DORES"));
    const int room = f.room(101, 0, 2);
    const QDateTime now = QDateTime::currentDateTime();
    // Admitted four days before the discharge. The discharge falls at 00:05 on the date daysAgo
    // days before today, so the message's count matches daysAgo, e.g. 2 for daysAgo 2.
    f.discharge(f.admit(room, 1, now.addDays(-daysAgo - 4), patient),
                QDateTime(now.date().addDays(-daysAgo), QTime(0, 5)));
    storeAction(s, s.session().GetUserConnected(), QStringLiteral("1"));
    TfrmCadClientesInternacao screen(s.session());
    showActive(&screen);
    openPatient(screen, patient);
    // A recent discharge leaves the choice enabled, as in actionFollowsThePatientsStatus.
    QVERIFY(screen.rgAcao()->isEnabled());

    Handover handover;
    // With Yes queued, the question leads on to the admission screen. Without it the recorder's
    // default answer is taken, which this test expects to act as No.
    if (answerYes) {
        recorder.answer({Dialogs::Answer::Yes});
        expectAdmissionScreen(handover, &screen);
    }
    recorder.clear();
    QTest::mouseClick(screen.btnGravar(), Qt::LeftButton);
    QApplication::processEvents();

    // The save confirmation first, then the question.
    QCOMPARE(recorder.messages().size(), 2);
    const DialogRecorder::Message question = recorder.messages().last();
    QVERIFY(question.question);
    QCOMPARE(question.icon, Dialogs::Icon::Question);
    QCOMPARE(question.title, QStringLiteral("Paciente com alta dentro do limite!"));
    QCOMPARE(question.text,
             QStringLiteral("Este paciente possui uma alta há %1 dia(s).\r\n"
                            "\r\n"
                            "O tempo limite para internamentos é de %2 dia(s).\r\n"
                            "\r\n"
                            "O sistema sugere um retorno de alta.\r\n"
                            "_______________________________________\r\n"
                            "Tem certeza que é uma nova internação?")
                 .arg(daysAgo)
                 .arg(shownLimit));
    // The separator, the sixth line of the text, is exactly 39 underscores.
    QCOMPARE(question.text.split(QStringLiteral("\r\n")).at(5), QString(39, u'_'));
    QCOMPARE(handover.opened, answerYes);
    QCOMPARE(screen.referredPatient(), answerYes ? patient : 0);
    if (!answerYes) {
        // Back on the patient, registering only, the focus on the first button.
        QCOMPARE(screen.value(QStringLiteral("REGISTRO")).toInt(), patient);
        QVERIFY(!screen.isNewRecord());
        QCOMPARE(screen.value(QStringLiteral("NOME")).toString(), QStringLiteral("MARIA DAS DORES"));
        QCOMPARE(screen.chosenAction(), int(TfrmCadClientesInternacao::Cadastro));
        // After No, the focus sits on the save button.
        QCOMPARE(focused(), QStringLiteral("btnGravar"));
        QCOMPARE(recorder.messages().size(), 2); // nothing more was said
    } else {
        // After the admission, the register is back to a new record.
        QVERIFY(screen.isNewRecord());
    }
}

CORVALIS_TEST_MAIN(tst_TfrmCadClientesInternacao)
#include "tst_TfrmCadClientesInternacao.moc"
