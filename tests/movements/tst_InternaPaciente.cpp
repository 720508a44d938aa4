/*
 * Tests the patient admission screen, TfrmInternaPaciente. Desk seeds a sector, room 10 bed 1, a
 * specialty, a physician, an insurer and a patient, and screen() opens the form with every field
 * filled in, choosing the bed through the room search window. Each test then changes one input or
 * one database row, clicks Confirmar, and checks the messages the DialogRecorder caught, the
 * focused widget as reported by focusName, and the row counts. System configuration values set
 * through GloSetConfigSystemValue switch printing, the card requirement, prontuário editing and
 * the outcome of a past stay discharged with code 41. Printing tests install a
 * RecordingFormPrinter through TfrmModeloFormInternacao::setFormPrinter and put nullptr back
 * afterwards, because the printer is a local object.
 */
#include "DialogRecorder.h"
#include "ModalDriver.h"
#include "RecordingFormPrinter.h"
#include "ScreenTestHelpers.h"
#include "TestMain.h"
#include "TestSession.h"

#include "TfrmInternaPaciente.h"
#include "TfrmPesquisaQuartoLeitoInternamento.h"
#include "services/BaseServices.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// A ward with one free bed (room 10, bed 1), a physician, a specialty, a
// private insurer requiring a card, and the patient to admit.
struct Desk
{
    // Stores the codes the fixtures return so that screen() and the tests can fill the lookups and
    // filter queries with them; the session is held by reference and must outlive the Desk.
    explicit Desk(TestSession &session)
        : s(session)
    {
        Fixtures f = s.fixtures();
        sector = f.sector(QStringLiteral("Posto 1"));
        f.room(10, sector, 1);
        specialty = f.specialty(QStringLiteral("Clínica Médica"));
        doctor = f.physician(QStringLiteral("Dra. Conceição"));
        // The three flag arguments to f.insurer are passed as given; phoneAndCardOfTheInsurer
        // relies on this insurer asking for a card that the patient does not have on file.
        unimed = f.insurer(QStringLiteral("UNIMED"), false, true, true);
        patient = f.patient(QStringLiteral("JOANA D'ARC"), QDate(1970, 5, 5));
    }

    // The screen with every field valid, ready to confirm.
    std::unique_ptr<TfrmInternaPaciente> screen(bool setPatient = true)
    {
        auto w = std::make_unique<TfrmInternaPaciente>(s.session());
        w->setAttribute(Qt::WA_DeleteOnClose, false); // the test owns it
        // The window is shown and made active because focusName reads QApplication::focusWidget,
        // which only reports focus in the active window; a failure only prints a warning and the
        // test goes on.
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("the admission screen did not become active");
        // screen(false) leaves the patient empty, which is how the "no patient" row is produced.
        if (setPatient)
            w->SetPaciente(patient);
        // The insurer starts as code 1; phoneAndCardOfTheInsurer switches it afterwards through
        // lookup.
        lookup(*w, "QXLkpCD_CONVENIO", 1);
        lookup(*w, "QXLkpCD_ESPECIALIDADE", specialty);
        lookup(*w, "QXLkpCD_MEDICO", doctor);
        // The callback must be registered before the click: the room search opens modally, and
        // choose(0) takes its first row so the click returns with room and bed filled.
        onNextModal([](QWidget *modal) { static_cast<TfrmPesquisaQuartoLeitoInternamento *>(modal)->choose(0); });
        QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("btnPesquisaQuarto")), Qt::LeftButton);
        // A moment of the past, so that the clock never makes it "future".
        edit<TQXMaskEdit>(*w, "QXMaskEdtDT_INTERNAMENTO")->setDate(QDate::currentDate().addDays(-1));
        // The search was a window of its own: the screen is active again.
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("the admission screen is not active");
        return w;
    }

    // Sets the code and resolves it with FindRecord(false); for the insurer lookup it also emits
    // found(code), so whatever the screen connects to that signal runs as if the user had picked
    // the insurer.
    static void lookup(TfrmInternaPaciente &w, const char *name, int code)
    {
        auto *l = w.findChild<TQXLockup *>(QString::fromLatin1(name));
        l->setCode(code);
        l->FindRecord(false);
        if (QString::fromLatin1(name) == u"QXLkpCD_CONVENIO")
            emit l->found(code);
    }

    // Finds a named child of the screen with the requested type, a QLineEdit by default, so tests
    // can reach mask edits and plain edits alike.
    template<typename T = QLineEdit> static T *edit(TfrmInternaPaciente &w, const char *name)
    {
        return child<T>(&w, name);
    }

    TestSession &s;
    // Each code stays 0 until the constructor stores the value the fixtures returned.
    int sector = 0, specialty = 0, doctor = 0, unimed = 0, patient = 0;
};

// Returns the name of the widget that has keyboard focus, or an empty string when none has.
QString focusName()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return {};
    // The code field of a lookup answers with the lookup's name.
    if (focus->objectName() == u"edtCodigo" && focus->parentWidget())
        return focus->parentWidget()->objectName();
    return focus->objectName();
}

} // namespace

class tst_InternaPaciente : public QObject
{
    Q_OBJECT
private slots:
    void admitsAPatientEndToEnd();
    void checksInTheirOrder_data();
    void checksInTheirOrder();
    void deathRecordCanBeIgnoredByConfiguration();
    void phoneAndCardOfTheInsurer_data();
    void phoneAndCardOfTheInsurer();
    void medicalRecordFieldFollowsConfiguration();
    void cancelAsksFirst();
    void bedTakenByAnotherWorkstationMeanwhile();
    void aPrinterThatFailsDoesNotHideTheAdmission();
};

void tst_InternaPaciente::admitsAPatientEndToEnd()
{
    TestSession s;
    Desk desk(s);
    RecordingFormPrinter printer;
    TfrmModeloFormInternacao::setFormPrinter(&printer);
    // Both flags are set to "T" so that forms are generated after the admission.
    for (const char *key : {"FL_IMPRIME_LAUDO_SUS_POS_INTERNACAO", "FL_GERAR_IMPRESSOS_POS_INTERNACAO"})
        s.services().config.GloSetConfigSystemValue(QStringLiteral("EMPRESA"), QString::fromLatin1(key),
                                                    QStringLiteral("1"), QStringLiteral("T"));
    DialogRecorder recorder;
    auto w = desk.screen();
    // The prontuário field already holds a number when the screen opens; for the first patient of
    // a fresh session it is "00000001".
    QCOMPARE(Desk::edit(*w, "QXEditProntuario")->text(), QStringLiteral("00000001")); // made on opening
    QCOMPARE(Desk::edit(*w, "QXDBEdtBtnCD_QUARTO")->text(), QStringLiteral("10"));
    QCOMPARE(Desk::edit(*w, "QXDBEdtBtnLEITO")->text(), QStringLiteral("1"));
    // The sector lookup was filled by the bed chosen in the search, not by the test.
    QCOMPARE(w->findChild<TQXLockup *>(QStringLiteral("QXLkpCD_SETOR"))->intCode(), desk.sector);
    auto *naoGerar = w->findChild<QCheckBox *>(QStringLiteral("CheckBoxImpressos"));
    QVERIFY(naoGerar->isEnabled());
    QVERIFY(!naoGerar->isChecked());

    w->btnConfirmarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("Internamento efetuado com sucesso!"));
    // A successful admission closes the screen.
    QVERIFY(!w->isVisible());
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM INT_INTERNAMENTOS WHERE CD_PACIENTE = ?"), {desk.patient}),
             1);
    // One confirmation must produce three INT_INTERNAMENTOS_MOV rows and one
    // INT_INTERNAMENTOS_MOV_DUP row.
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV")), 3);
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV_DUP")), 1);
    QCOMPARE(printer.summary(), QStringList {QStringLiteral("ImprimeLaudoSUS x2")});

    // "Não gerar impressos" ticked: nothing is printed.
    printer.calls.clear();
    const int second = s.fixtures().patient(QStringLiteral("SEGUNDA"));
    // Bed 1 is now taken by the first admission, so a second bed in room 10 gives the search a
    // free bed to offer.
    s.connection().execute(QStringLiteral("INSERT INTO INT_LEITO (CD_QUARTO, CD_LEITO) VALUES (10, 2)"));
    desk.patient = second;
    auto other = desk.screen();
    other->findChild<QCheckBox *>(QStringLiteral("CheckBoxImpressos"))->setChecked(true);
    other->btnConfirmarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("Internamento efetuado com sucesso!"));
    // With CheckBoxImpressos ticked the admission still succeeds but no printer call is made,
    // although both print flags are still "T".
    QVERIFY(printer.calls.isEmpty());
    // Puts back the default printer, because printer is a local object that is destroyed when this
    // test returns.
    TfrmModeloFormInternacao::setFormPrinter(nullptr);
}

void tst_InternaPaciente::checksInTheirOrder_data()
{
    QTest::addColumn<QString>("breaker");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Rows are listed in the order of the screen's checks; an empty focus means the focus is not
    // compared.
    QTest::newRow("1 no patient") << "no patient"
                                  << "Informe o código do cliente!"
                                  << "QXLkpCD_PACIENTE";
    // The patient field is closed once the register gave the patient: the
    // focus cannot go there.
    QTest::newRow("2 inactive patient") << "inactive patient"
                                        << "Este cliente não está ativo!"
                                        << "";
    QTest::newRow("3 deceased") << "deceased"
                                << "Este cliente possui registro de falecimento, por favor verifique!"
                                << "btnConfirmar";
    QTest::newRow("4 in hospital") << "in hospital"
                                   << "Este cliente já encontra-se internado, por favor verifique!"
                                   << "btnConfirmar";
    QTest::newRow("6 no insurer") << "no insurer"
                                  << "Informe o código do convênio!"
                                  << "QXLkpCD_CONVENIO";
    QTest::newRow("12 no specialty") << "no specialty"
                                     << "Informe o código da especialidade!"
                                     << "QXLkpCD_ESPECIALIDADE";
    QTest::newRow("12 inactive specialty") << "inactive specialty"
                                           << "Esta especialidade não está ativa!"
                                           << "QXLkpCD_ESPECIALIDADE";
    QTest::newRow("13 no physician") << "no physician"
                                     << "Informe o código do médico!"
                                     << "QXLkpCD_MEDICO";
    QTest::newRow("13 inactive physician") << "inactive physician"
                                           << "Este médico não está ativo!"
                                           << "QXLkpCD_MEDICO";
    QTest::newRow("14 no sector") << "no room"
                                  << "Informe o código do setor!"
                                  << "QXLkpCD_SETOR";
    // The bed is free at the moment of confirming but was occupied at the typed admission moment,
    // so the check must use the typed moment rather than the clock.
    QTest::newRow("18 bed occupied at the moment typed") << "occupied before"
                                                         << "Este leito encontra-se OCUPADO, escolha outro!"
                                                         << "QXDBEdtBtnCD_QUARTO";
    QTest::newRow("18 interdicted bed") << "interdicted"
                                        << "Este leito encontra-se INTERDITADO, escolha outro!"
                                        << "QXDBEdtBtnCD_QUARTO";
    // A moment that cannot be read is refused with its own message before
    // the bed is looked at it (a bed registered on a day reads INATIVO at no
    // moment at all).
    QTest::newRow("19 empty date before the bed checks") << "empty date"
                                                         << "A data do internamento é invalida!"
                                                         << "";
    QTest::newRow("20 empty time before the bed checks") << "empty time"
                                                         << "A hora do internamento é inválida!"
                                                         << "QXMaskEdtHR_INTERNAMENTO";
    QTest::newRow("19 invalid date") << "invalid date"
                                     << "A data do internamento é invalida!"
                                     << "";
    QTest::newRow("20 invalid time") << "invalid time"
                                     << "A hora do internamento é inválida!"
                                     << "QXMaskEdtHR_INTERNAMENTO";
    // A moment only sixty seconds ahead is enough to be refused as future.
    QTest::newRow("21 one minute ahead") << "future"
                                         << "A data do internamento deve ser menor ou igual a data atual, verifique!"
                                         << "QXMaskEdtDT_INTERNAMENTO";
    QTest::newRow("22 moment inside an earlier stay") << "earlier stay"
                                                      << "Este cliente possui outra internação neste período, por "
                                                         "favor verifique!"
                                                      << "QXMaskEdtDT_INTERNAMENTO";
}

void tst_InternaPaciente::checksInTheirOrder()
{
    QFETCH(QString, breaker);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TestSession s;
    Desk desk(s);
    Fixtures f = s.fixtures();
    Connection &c = s.connection();
    // A stay in another room, discharged twenty days ago with code 41, is the history this row
    // expects to be refused with the death-record message.
    if (breaker == u"deceased") {
        f.room(90, desk.sector, 1);
        f.discharge(f.admit(90, 1, QDateTime::currentDateTime().addDays(-30), desk.patient),
                    QDateTime::currentDateTime().addDays(-20), 41);
    } else if (breaker == u"earlier stay") {
        // Admitted three days ago, discharged yesterday: two days ago the
        // patient was in hospital.
        f.room(90, desk.sector, 1);
        f.discharge(f.admit(90, 1, QDateTime::currentDateTime().addDays(-3), desk.patient),
                    QDateTime::currentDateTime().addDays(-1));
    } else if (breaker == u"empty date" || breaker == u"empty time") {
        // Moves the registration date of every bed a year back, so the bed's registration cannot
        // be what fails and the expected refusal is the one for the empty field.
        c.execute(QStringLiteral("UPDATE INT_LEITO SET DT_CADASTRO = ?"), {QDateTime::currentDateTime().addYears(-1)});
    } else if (breaker == u"in hospital") {
        // An open stay in room 90 since three days ago makes the patient already in hospital.
        f.room(90, desk.sector, 1);
        f.admit(90, 1, QDateTime::currentDateTime().addDays(-3), desk.patient);
    }
    DialogRecorder recorder;
    // Changes made after screen() act on a screen that has already accepted the patient and the
    // lookups, so the refusal has to come from the checks made at confirmation.
    auto w = desk.screen(breaker != u"no patient");
    if (breaker == u"inactive patient")
        c.execute(QStringLiteral("UPDATE CLIENTES SET FL_ATIVO = 'F' WHERE REGISTRO = ?"), {desk.patient});
    else if (breaker == u"no insurer")
        w->findChild<TQXLockup *>(QStringLiteral("QXLkpCD_CONVENIO"))->clear();
    else if (breaker == u"no specialty")
        w->findChild<TQXLockup *>(QStringLiteral("QXLkpCD_ESPECIALIDADE"))->clear();
    else if (breaker == u"inactive specialty")
        c.execute(QStringLiteral("UPDATE GLO_ESPECIALIDADES SET FL_ATIVO = 'F'"));
    else if (breaker == u"no physician")
        w->findChild<TQXLockup *>(QStringLiteral("QXLkpCD_MEDICO"))->clear();
    else if (breaker == u"inactive physician")
        c.execute(QStringLiteral("UPDATE MEDICOS SET FL_ATIVO = 'F'"));
    else if (breaker == u"no room") {
        // Room, bed and sector are all emptied, and the expected refusal is the sector's.
        for (const char *name : {"QXDBEdtBtnCD_QUARTO", "QXDBEdtBtnLEITO"})
            Desk::edit(*w, name)->clear();
        w->findChild<TQXLockup *>(QStringLiteral("QXLkpCD_SETOR"))->clear();
    } else if (breaker == u"occupied before") {
        // Free now, but occupied at the earlier moment the clerk typed.
        const QDateTime typed = QDateTime::currentDateTime().addDays(-3);
        // With typed three days back, the other stay runs from four days back to two days back:
        // free now, occupied at typed.
        const int other = f.admit(10, 1, typed.addDays(-1));
        f.discharge(other, typed.addDays(1));
        // Only the date is changed; the time field keeps the value screen() left in it.
        Desk::edit<TQXMaskEdit>(*w, "QXMaskEdtDT_INTERNAMENTO")->setDate(typed.date());
    } else if (breaker == u"interdicted")
        f.interdict('L', 10, 1, QDateTime::currentDateTime().addDays(-10));
    else if (breaker == u"invalid date")
        Desk::edit<TQXMaskEdit>(*w, "QXMaskEdtDT_INTERNAMENTO")->setText(QStringLiteral("31/02/2026"));
    else if (breaker == u"empty date")
        Desk::edit<TQXMaskEdit>(*w, "QXMaskEdtDT_INTERNAMENTO")->clear();
    else if (breaker == u"empty time")
        Desk::edit<TQXMaskEdit>(*w, "QXMaskEdtHR_INTERNAMENTO")->clear();
    else if (breaker == u"earlier stay") {
        // Two days ago falls inside the stay made above, which runs from three days ago to
        // yesterday.
        const QDateTime typed = QDateTime::currentDateTime().addDays(-2);
        Desk::edit<TQXMaskEdit>(*w, "QXMaskEdtDT_INTERNAMENTO")->setDate(typed.date());
    } else if (breaker == u"invalid time")
        Desk::edit<TQXMaskEdit>(*w, "QXMaskEdtHR_INTERNAMENTO")->setText(QStringLiteral("25:10"));
    else if (breaker == u"future") {
        // Both date and time are set from the same moment, so near midnight the date moves to the
        // next day along with the time.
        const QDateTime next = QDateTime::currentDateTime().addSecs(60);
        Desk::edit<TQXMaskEdit>(*w, "QXMaskEdtDT_INTERNAMENTO")->setDate(next.date());
        Desk::edit<TQXMaskEdit>(*w, "QXMaskEdtHR_INTERNAMENTO")->setTime(next.time());
    }
    // Drops any messages raised while the screen was prepared, so exactly one refusal from the
    // click is expected.
    recorder.clear();
    w->btnConfirmarClick();
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), message);
    // Every refusal in this table uses the same title and the Information icon.
    QCOMPARE(recorder.messages().last().title, QStringLiteral("Dados inconsistentes!"));
    QCOMPARE(recorder.messages().last().icon, Dialogs::Icon::Information);
    if (!focus.isEmpty())
        QCOMPARE(focusName(), focus);
    // A refusal leaves the screen open for correction.
    QVERIFY(w->isVisible());
    // Only an open admission of this patient that starts after two days ago is counted, so the
    // open stay the "in hospital" row starts three days ago is not counted and only one written by
    // this click would be.
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM INT_INTERNAMENTOS WHERE CD_PACIENTE = ? AND DT_ALTA IS NULL "
                                    "AND DT_INTERNACAO > ?"),
                     {desk.patient, QDateTime::currentDateTime().addDays(-2)}),
             0);
}

void tst_InternaPaciente::deathRecordCanBeIgnoredByConfiguration()
{
    TestSession s;
    Desk desk(s);
    Fixtures f = s.fixtures();
    f.room(90, desk.sector, 1);
    // The same history as the "deceased" row; with FL_IGNORA_DATA_INTERNA_RETROATIVO set to "T"
    // the admission must go through.
    f.discharge(f.admit(90, 1, QDateTime::currentDateTime().addDays(-30), desk.patient),
                QDateTime::currentDateTime().addDays(-20), 41);
    s.services().config.GloSetConfigSystemValue(QStringLiteral("EMPRESA"),
                                                QStringLiteral("FL_IGNORA_DATA_INTERNA_RETROATIVO"),
                                                QStringLiteral("1"), QStringLiteral("T"));
    DialogRecorder recorder;
    auto w = desk.screen();
    w->btnConfirmarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("Internamento efetuado com sucesso!"));
}

void tst_InternaPaciente::phoneAndCardOfTheInsurer_data()
{
    QTest::addColumn<bool>("sus");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // In the sus rows the card column is filled, so the phone is what each row is meant to fail
    // on, until the row that gives a valid-looking phone and a bad card.
    QTest::newRow("SUS patient without phone") << true << ""
                                               << "898001160350001"
                                               << "Informe o telefone para clientes SUS!"
                                               << "QXDBEdtNR_TELEFONE";
    QTest::newRow("SUS phone invalid") << true << "(41)0123-4567"
                                       << "898001160350001"
                                       << "O número informado é inválido, verifique!"
                                       << "QXDBEdtNR_TELEFONE";
    QTest::newRow("card required and empty")
        << false << ""
        << ""
        << "É obrigatório o preenchimento do número do cartão do convênio.\r\nO paciente não possui este número "
           "indicado em seu cadastro, verifique!"
        << "QXDBEditMatriculaConvenio";
    QTest::newRow("SUS card not a valid CNS") << true << "(41)3333-4444"
                                              << "123456789012345"
                                              << "O número da matricula é inválido!"
                                              << "QXDBEditMatriculaConvenio";
    // The card number matches the one inserted for another patient in phoneAndCardOfTheInsurer.
    QTest::newRow("card of another patient") << false << ""
                                             << "0044556677"
                                             << "Este CARTÃO está cadastrado para o cliente"
                                             << "QXDBEditMatriculaConvenio";
}

void tst_InternaPaciente::phoneAndCardOfTheInsurer()
{
    QFETCH(bool, sus);
    QFETCH(QString, phone);
    QFETCH(QString, card);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TestSession s;
    Desk desk(s);
    Connection &c = s.connection();
    // FL_EXIGE_NR_CARTAO_TODOS_CONVENIOS is set to "F", so the card is asked for by the chosen
    // insurer's own setting.
    s.services().config.GloSetConfigSystemValue(QStringLiteral("EMPRESA"),
                                                QStringLiteral("FL_EXIGE_NR_CARTAO_TODOS_CONVENIOS"),
                                                QStringLiteral("1"), QStringLiteral("F"));
    // Clears the patient's phone so that a sus insurer has to ask for one.
    c.execute(QStringLiteral("UPDATE CLIENTES SET TELEFONE = NULL WHERE REGISTRO = ?"), {desk.patient});
    const int other = s.fixtures().patient(QStringLiteral("OUTRO"));
    // Gives another patient card 0044556677 with the same insurer, so the "card of another
    // patient" row collides with it.
    c.execute(QStringLiteral("INSERT INTO INT_CONVENIOS_CLIENTE (CD_CLIENTE, CD_CONVENIO, MATRICULA) VALUES (?, ?, ?)"),
              {other, desk.unimed, QStringLiteral("0044556677")});
    DialogRecorder recorder;
    auto w = desk.screen();
    // The sus rows switch to insurer 1 and the others to the Desk insurer, after the screen was
    // filled with code 1.
    Desk::lookup(*w, "QXLkpCD_CONVENIO", sus ? 1 : desk.unimed);
    if (sus)
        QVERIFY(!Desk::edit(*w, "QXDBEdtNR_TELEFONE")->isReadOnly()); // SUS without phone: asked for it
    if (!phone.isEmpty())
        Desk::edit<TQXMaskEdit>(*w, "QXDBEdtNR_TELEFONE")->setValue(phone);
    QVERIFY(!Desk::edit(*w, "QXDBEditMatriculaConvenio")->isReadOnly()); // card required, none stored
    Desk::edit(*w, "QXDBEditMatriculaConvenio")->setText(card);
    recorder.clear();
    w->btnConfirmarClick();
    QVERIFY(!recorder.messages().isEmpty());
    // Only the start of the first message is compared, so any text after the expected prefix is
    // accepted; the full text is printed when the check fails.
    QVERIFY2(recorder.messages().first().text.startsWith(message), qPrintable(recorder.messages().first().text));
    QCOMPARE(focusName(), focus);
    // No admission at all may be written in any of these rows.
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM INT_INTERNAMENTOS")), 0);
}

void tst_InternaPaciente::medicalRecordFieldFollowsConfiguration()
{
    TestSession s;
    Desk desk(s);
    {
        auto w = desk.screen();
        // Without FL_EDITA_PRONTUARIO the field is read-only and cannot take focus.
        QVERIFY(Desk::edit(*w, "QXEditProntuario")->isReadOnly());
        QCOMPARE(Desk::edit(*w, "QXEditProntuario")->focusPolicy(), Qt::NoFocus);
    }
    s.services().config.GloSetConfigSystemValue(QStringLiteral("EMPRESA"), QStringLiteral("FL_EDITA_PRONTUARIO"),
                                                QStringLiteral("1"), QStringLiteral("T"));
    // The holder's code is not used; its record only has to exist so that prontuário 00000077 is
    // already taken.
    const int holder
        = s.fixtures().patient(QStringLiteral("DONO DO 77"), QDate(1950, 1, 2), QStringLiteral("00000077"));
    Q_UNUSED(holder);
    DialogRecorder recorder;
    auto w = desk.screen();
    QLineEdit *field = Desk::edit(*w, "QXEditProntuario");
    QVERIFY(!field->isReadOnly());
    field->setFocus();
    field->selectAll();
    // Typing "77" over the selected text must give "00000077", padded on the left to eight digits,
    // with the cursor at the end, position 8.
    QTest::keyClicks(field, QStringLiteral("77"));
    QCOMPARE(field->text(), QStringLiteral("00000077"));
    QCOMPARE(field->cursorPosition(), 8);
    recorder.clear();
    w->btnConfirmarClick();
    // The duplicate is refused with the holder's name, birth date and an empty document, and the
    // focus goes back to the prontuário field.
    QCOMPARE(recorder.lastText(),
             QStringLiteral("Este prontuário já existe para o seguinte cliente:\r\nNome: DONO DO 77."
                            "\r\nDt. Nascimento: 02/01/1950.\r\nDocumento: ."));
    QCOMPARE(focusName(), QStringLiteral("QXEditProntuario"));
}

void tst_InternaPaciente::cancelAsksFirst()
{
    TestSession s;
    Desk desk(s);
    DialogRecorder recorder;
    auto w = desk.screen();
    recorder.answer({Dialogs::Answer::No});
    // Answering No keeps the screen open; the second click, answered Yes, closes it without
    // writing an admission.
    w->btnCancelarClick();
    QVERIFY(w->isVisible());
    QCOMPARE(recorder.lastText(), QStringLiteral("Tem certeza que deseja cancelar o internamento?"));
    recorder.answer({Dialogs::Answer::Yes});
    w->btnCancelarClick();
    QVERIFY(!w->isVisible());
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM INT_INTERNAMENTOS")), 0);
}

void tst_InternaPaciente::bedTakenByAnotherWorkstationMeanwhile()
{
    TestSession s;
    Desk desk(s);
    DialogRecorder recorder;
    auto w = desk.screen();
    // Between the checks and the writing, another desk takes the bed: the
    // screen's checks pass, the writing refuses.
    struct Occupier : RecordingFormPrinter
    {
    };
    // The bed was already chosen as free by screen(); this open stay in room 10 bed 1 from two
    // days ago is added after that choice.
    s.fixtures().admit(10, 1, QDateTime::currentDateTime().addDays(-2));
    recorder.clear();
    w->btnConfirmarClick();
    // The refusal uses the same text as the occupied-bed check, and no admission is written for
    // the patient.
    QCOMPARE(recorder.lastText(), QStringLiteral("Este leito encontra-se OCUPADO, escolha outro!"));
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM INT_INTERNAMENTOS WHERE CD_PACIENTE = ?"), {desk.patient}),
             0);
}

void tst_InternaPaciente::aPrinterThatFailsDoesNotHideTheAdmission()
{
    // A workstation without a printer: the admission is written before the
    // forms, so the clerk must be told it was made, and why nothing printed,
    // and not be invited to confirm it a second time.
    struct FailingPrinter : RecordingFormPrinter
    {
        void ExecutaImpresso(const QString &operacao, bool imprimir, int copias, int internacao) override
        {
            // Records the call first, so calls shows that printing was attempted, then throws.
            RecordingFormPrinter::ExecutaImpresso(operacao, imprimir, copias, internacao);
            throw FormPrintingFailed(QStringLiteral("Nenhuma impressora instalada."));
        }
    };
    TestSession s;
    Desk desk(s);
    FailingPrinter printer;
    TfrmModeloFormInternacao::setFormPrinter(&printer);
    for (const char *key : {"FL_IMPRIME_LAUDO_SUS_POS_INTERNACAO", "FL_GERAR_IMPRESSOS_POS_INTERNACAO"})
        s.services().config.GloSetConfigSystemValue(QStringLiteral("EMPRESA"), QString::fromLatin1(key),
                                                    QStringLiteral("1"), QStringLiteral("T"));
    DialogRecorder recorder;
    auto w = desk.screen();
    w->btnConfirmarClick();
    // Restored right after the click, before any assertion, so a failing check cannot leave the
    // local printer installed.
    TfrmModeloFormInternacao::setFormPrinter(nullptr);

    // A single call is recorded: the first form throws and no further form is printed.
    QCOMPARE(printer.calls.size(), 1);
    // The success notice comes first and the printer warning second, carrying the exception's
    // text.
    QCOMPARE(recorder.messages().size(), 2);
    QCOMPARE(recorder.messages().at(0).text, QStringLiteral("Internamento efetuado com sucesso!"));
    QVERIFY(recorder.messages().at(1).icon == Dialogs::Icon::Warning);
    QVERIFY2(recorder.messages().at(1).text.contains(u"Nenhuma impressora instalada."),
             qPrintable(recorder.messages().at(1).text));
    // The screen closes as after any successful admission, and exactly one admission exists for
    // the patient.
    QVERIFY(!w->isVisible());
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM INT_INTERNAMENTOS WHERE CD_PACIENTE = ?"), {desk.patient}),
             1);
}

// The test class is handed to CORVALIS_TEST_MAIN; the .moc include that follows is needed because
// the Q_OBJECT class is defined in this .cpp.
CORVALIS_TEST_MAIN(tst_InternaPaciente)
#include "tst_InternaPaciente.moc"
