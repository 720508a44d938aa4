/*
 * Drives the admission search and the emergency-attendance search dialogs as a user would, each
 * test on its own TestSession. The helpers below type a patient code and press Enter into a
 * lookup, insert attendance rows straight into the table, and read one column of the shown grid
 * rows in display order. Modal windows that a dialog opens are handled by an onNextModal callback
 * registered before the action that opens them. DialogRecorder captures message boxes instead of
 * showing them. The tests check what each dialog lists, whether it closes, and what it writes back
 * into the target widget it was given.
 */
#include "DialogRecorder.h"
#include "ModalDriver.h"
#include "MovementTestSupport.h"
#include "TestMain.h"
#include "TestSession.h"
#include "TfrmPesquisaInternacao.h"
#include "TfrmPesquisaProntoAtendimento.h"

#include "CancelOpenAdmission.h"
#include "db/Connection.h"
#include "services/Session.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXMaskEdit.h"
#include "ui/search/TfrmPesquisaClientesNovo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// The admission-code field of a calling screen: a lookup showing the patient.
LookupDefinition lookupInternacao()
{
    LookupDefinition d;
    // The join turns an admission code into its patient's name, so after a pick the target
    // lookup's description is the patient name, as admissionSearchPicksIntoALookup expects.
    d.sql = QStringLiteral("SELECT C.NOME FROM INT_INTERNAMENTOS I JOIN CLIENTES C ON C.REGISTRO = I.CD_PACIENTE "
                           "WHERE I.CD_INTERNAMENTO = :CD_INTERNAMENTO");
    return d;
}

void enter(QWidget *widget)
{
    // Return is the key the lookups and grids take as "confirm", both for loading a typed code and
    // for picking a row.
    QTest::keyClick(widget, Qt::Key_Return);
}

void digitarCliente(TQXLockup *campo, int registro)
{
    // Focus goes to the code edit first so that the Return key event reaches the same widget that
    // holds the text.
    campo->codeEdit()->setFocus();
    // The text is set directly rather than typed; only the Return below triggers the lookup.
    campo->codeEdit()->setText(QString::number(registro));
    enter(campo->codeEdit());
}

// Inserts an attendance row with its key from the GEN_ALMAVERDE_ENTIQUETAS_ID sequence and returns
// the new COD_ID through RETURNING. A default saida is invalid and is stored as NULL, which leaves
// the attendance unfinished.
int atendimento(Connection &c, int paciente, const QDateTime &quando, const QDateTime &saida = {})
{
    return c
        .scalar(QStringLiteral("INSERT INTO ALMAVERDE_ENTIQUETAS (COD_ID, DATA, COD_PACIENTE, DT_SAIDA) VALUES "
                               "(NEXT VALUE FOR GEN_ALMAVERDE_ENTIQUETAS_ID, ?, ?, ?) RETURNING COD_ID"),
                {quando, paciente, saida.isValid() ? QVariant(saida) : QVariant()})
        .toInt();
}

// Reads only the rows currently shown and in display order, so filtering and sorting by the dialog
// are visible in the result. An empty grid gives an empty list.
QList<int> codes(const TQXGrid *lista, const QString &campo)
{
    QList<int> c;
    for (int i = 0; i < lista->rowCountShown(); ++i)
        c << lista->value(i, campo).toInt();
    return c;
}

} // namespace

// Every slot builds its own TestSession and dialogs, so nothing carries over between tests.
class tst_SearchDialogs : public QObject
{
    Q_OBJECT
private slots:
    void admissionSearchRadioSteersThePatientSearch_data();
    void admissionSearchRadioSteersThePatientSearch();
    void admissionSearchPicksIntoALookup();
    void admissionSearchWithoutAdmissionsClosesWritingNothing_data();
    void admissionSearchWithoutAdmissionsClosesWritingNothing();
    void admissionSearchPatientRefusals_data();
    void admissionSearchPatientRefusals();
    void admissionSearchPatientFromThePatientSearch();
    void emergencySearchByPeriodOrPatient();
    void emergencySearchPicksOrStaysOpen();
};

// Each filter passed to the constructor should preselect its radio button and decide which list
// the patient search offers, as read from that search's lblFiltro label.
void tst_SearchDialogs::admissionSearchRadioSteersThePatientSearch_data()
{
    QTest::addColumn<TPesquisaInternadoTF>("filtro");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("listaDaPesquisa");
    QTest::newRow("internados") << TPesquisaInternadoTF::tpiInternado << u"rbClientesInternados"_qs
                                << u"Clientes internados"_qs;
    QTest::newRow("todos") << TPesquisaInternadoTF::tpiTodos << u"rbTodosClientes"_qs << u"Todos os clientes"_qs;
}

void tst_SearchDialogs::admissionSearchRadioSteersThePatientSearch()
{
    QFETCH(TPesquisaInternadoTF, filtro);
    QFETCH(QString, radio);
    QFETCH(QString, listaDaPesquisa);
    TestSession s;
    // No target widget is given here; the test looks only at the radio button and at the patient
    // search it opens.
    TfrmPesquisaInternacao pesquisa(s.session(), nullptr, TTipoResult::trInternacao, nullptr, filtro);
    QVERIFY(pesquisa.findChild<QRadioButton *>(radio)->isChecked());
    QCOMPARE(pesquisa.windowTitle(), u"Pesquisa de internações"_qs);

    QString oferecido;
    // openSearch runs a modal window and does not return until it closes. The callback therefore
    // has to be registered first: it reads the label and presses Escape to close the search.
    onNextModal([&oferecido](QWidget *modal) {
        oferecido = modal->findChild<QLabel *>(u"lblFiltro"_qs)->text();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    pesquisa.patientField()->openSearch();
    QCOMPARE(oferecido, listaDaPesquisa);
    // Closing the patient search with Escape loads no patient.
    QCOMPARE(pesquisa.patientLoaded(), 0);
}

void tst_SearchDialogs::admissionSearchPicksIntoALookup()
{
    TestSession s;
    Hospital h(s.db());
    const int paciente = h.patient(u"ANA PEREIRA"_qs);
    // The room number given here shows up later in edtCD_QUARTO: 10 for this admission and 20 for
    // the current one.
    const int antiga = h.admit(paciente, 10, 1, diasAtras(20), h.unimed);
    // Discharging the first admission leaves one open admission, yet the list below is expected to
    // show both.
    DischargePatient(*h.conecta, 1).confirm(h.alta(antiga, diasAtras(18)));
    const int atual = h.admit(paciente, 20, 1, diasAtras(2));

    TQXLockup alvo(s.connection(), lookupInternacao());
    TfrmPesquisaInternacao pesquisa(s.session(), nullptr, TTipoResult::trInternacao, &alvo,
                                    TPesquisaInternadoTF::tpiInternado);
    pesquisa.show();
    pesquisa.activateWindow();
    // Waiting for the window to become active lets the key events and the focus check reach the
    // dialog.
    QVERIFY(QTest::qWaitForWindowActive(&pesquisa));
    digitarCliente(pesquisa.patientField(), paciente);

    // Every admission of the patient, the discharged one too, newest first;
    // the details follow the cursor.
    QCOMPARE(pesquisa.patientLoaded(), paciente);
    QCOMPARE(pesquisa.findChild<QLineEdit *>(u"edtMAE"_qs)->text(), u"MÃE DE TESTE"_qs);
    // Newest first: the current admission, made two days ago, comes before the one made twenty
    // days ago.
    QCOMPARE(codes(pesquisa.list(), u"CD_INTERNAMENTO"_qs), (QList<int> {atual, antiga}));
    // QTRY_VERIFY polls, because focus may reach the list only after queued events run.
    QTRY_VERIFY(pesquisa.list()->hasFocus());
    QCOMPARE(pesquisa.findChild<QLineEdit *>(u"edtCD_QUARTO"_qs)->text(), u"20"_qs);
    // Moving the cursor to the older admission refreshes the details from that row.
    pesquisa.list()->setCurrentRowIndex(1);
    QCOMPARE(pesquisa.findChild<QLineEdit *>(u"edtCD_QUARTO"_qs)->text(), u"10"_qs);
    // The sector field joins its two parts with " - ".
    QVERIFY(pesquisa.findChild<QLineEdit *>(u"edtSETOR"_qs)->text().contains(u" - "_qs));

    // Enter on a row accepts the dialog, records the chosen admission, and writes it into the
    // target lookup. The lookup then resolves the patient name through lookupInternacao's SQL.
    enter(pesquisa.list());
    QVERIFY(!pesquisa.isVisible());
    QCOMPARE(pesquisa.result(), int(QDialog::Accepted));
    QCOMPARE(pesquisa.chosenAdmission(), antiga);
    QCOMPARE(alvo.intCode(), antiga);
    QCOMPARE(alvo.description(), u"ANA PEREIRA"_qs);
}

void tst_SearchDialogs::admissionSearchWithoutAdmissionsClosesWritingNothing_data()
{
    // Both ways of confirming a row are tried on an empty list.
    QTest::addColumn<bool>("duploClique");
    QTest::newRow("enter") << false;
    QTest::newRow("double click") << true;
}

void tst_SearchDialogs::admissionSearchWithoutAdmissionsClosesWritingNothing()
{
    QFETCH(bool, duploClique);
    TestSession s;
    Hospital h(s.db());
    // The admission is cancelled straight away, so with the "all patients" filter the patient
    // still loads but the list stays empty.
    const int paciente = h.patient();
    // A cancelled admission is no in-patient admission.
    const int cancelada = h.admit(paciente, 10, 1, diasAtras(3));
    CancelOpenAdmission(*h.conecta, 1).confirm(cancelada, diasAtras(3, 11));

    // A plain QLineEdit preset to "antes" shows whether the dialog writes anything into its
    // target.
    QLineEdit alvo(u"antes"_qs);
    TfrmPesquisaInternacao pesquisa(s.session(), nullptr, TTipoResult::trInternacao, &alvo,
                                    TPesquisaInternadoTF::tpiTodos);
    pesquisa.show();
    digitarCliente(pesquisa.patientField(), paciente);
    QCOMPARE(pesquisa.patientLoaded(), paciente);
    QVERIFY(pesquisa.list()->isEmpty());

    if (duploClique)
        QTest::mouseDClick(pesquisa.list()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    else
        enter(pesquisa.list());
    // The dialog closes even with nothing picked, leaves chosenAdmission at 0, and writes nothing
    // into the target.
    QVERIFY(!pesquisa.isVisible());
    QCOMPARE(pesquisa.chosenAdmission(), 0);
    QCOMPARE(alvo.text(), u"antes"_qs);
}

// An unknown code gets an information icon. An inactive patient gets a warning icon with its own
// text.
void tst_SearchDialogs::admissionSearchPatientRefusals_data()
{
    QTest::addColumn<bool>("existe");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<int>("icone");
    QTest::newRow("not found") << false << u"Cliente não localizado, verifique!"_qs << int(Dialogs::Icon::Information);
    QTest::newRow("inactive") << true << u"Este cliente encontra-se desativado, verifique!"_qs
                              << int(Dialogs::Icon::Warning);
}

void tst_SearchDialogs::admissionSearchPatientRefusals()
{
    QFETCH(bool, existe);
    QFETCH(QString, mensagem);
    QFETCH(int, icone);
    TestSession s;
    Hospital h(s.db());
    // No patient is created with this code in the fresh session, so the "not found" row looks it
    // up in vain.
    int paciente = 987654;
    if (existe) {
        paciente = h.patient();
        // The inactive patient is admitted, so the refusal comes from FL_ATIVO = 'F' and not from
        // a missing admission.
        h.admit(paciente, 10, 1, diasAtras(2));
        h.c.execute(u"UPDATE CLIENTES SET FL_ATIVO = 'F' WHERE REGISTRO = ?"_qs, {paciente});
    }
    DialogRecorder dialogos;
    TfrmPesquisaInternacao pesquisa(s.session(), nullptr, TTipoResult::trInternacao, nullptr,
                                    TPesquisaInternadoTF::tpiInternado);
    pesquisa.show();
    digitarCliente(pesquisa.patientField(), paciente);
    // Exactly one message is shown. The dialog stays open with no patient loaded and an empty
    // list.
    QCOMPARE(dialogos.messages().size(), 1);
    QCOMPARE(dialogos.lastText(), mensagem);
    QCOMPARE(int(dialogos.messages().first().icon), icone);
    QCOMPARE(pesquisa.patientLoaded(), 0);
    QVERIFY(pesquisa.list()->isEmpty());
    QVERIFY(pesquisa.isVisible());
}

void tst_SearchDialogs::admissionSearchPatientFromThePatientSearch()
{
    TestSession s;
    Hospital h(s.db());
    const int paciente = h.patient(u"BRUNO INTERNADO"_qs);
    const int internacao = h.admit(paciente, 11, 1, diasAtras(1));

    TfrmPesquisaInternacao pesquisa(s.session(), nullptr, TTipoResult::trInternacao, nullptr,
                                    TPesquisaInternadoTF::tpiInternado);
    pesquisa.show();
    // The patient search lists those in hospital at once: take the first.
    onNextModal([](QWidget *modal) { enter(modal->findChild<TQXGrid *>(u"grdClientes"_qs)); });
    // F6 in the code edit opens the patient search. The picked code is written back into the field
    // and the patient is loaded.
    QTest::keyClick(pesquisa.patientField()->codeEdit(), Qt::Key_F6);
    QCOMPARE(pesquisa.patientField()->intCode(), paciente);
    QCOMPARE(pesquisa.patientLoaded(), paciente);
    QCOMPARE(codes(pesquisa.list(), u"CD_INTERNAMENTO"_qs), QList<int> {internacao});
}

void tst_SearchDialogs::emergencySearchByPeriodOrPatient()
{
    TestSession s;
    Hospital h(s.db());
    const int comCartao = h.patient(u"COM CARTÃO"_qs);
    const int outro = h.patient(u"SEM CARTÃO"_qs);
    // Only comCartao gets a card number; the NR_CARTAO_SUS column is expected to show it for that
    // patient's rows and to be empty for the other patient.
    h.c.execute(u"INSERT INTO INT_CONVENIOS_CLIENTE (CD_CLIENTE, CD_CONVENIO, MATRICULA) VALUES (?, 1, ?)"_qs,
                {comCartao, u"700000000000001"_qs});
    const QDate hoje = QDate::currentDate();
    // Thirty days ago falls outside the default seven-day period. The finished attendance two days
    // ago and the open one yesterday fall inside it.
    const int antigo = atendimento(h.c, comCartao, QDateTime(hoje.addDays(-30), QTime(9, 0)));
    const int finalizado = atendimento(h.c, comCartao, QDateTime(hoje.addDays(-2), QTime(14, 5)),
                                       QDateTime(hoje.addDays(-2), QTime(18, 0)));
    const int semCartao = atendimento(h.c, outro, QDateTime(hoje.addDays(-1), QTime(8, 30)));

    TfrmPesquisaProntoAtendimento pesquisa(s.session(), nullptr, nullptr);
    pesquisa.show();
    QCOMPARE(pesquisa.windowTitle(), u"Pesquisa movimentos do Pronto Atendimento"_qs);
    // The default period runs from seven days ago to today, and the "unfinished only" box starts
    // off.
    QCOMPARE(pesquisa.startDate()->date(), hoje.addDays(-7));
    QCOMPARE(pesquisa.endDate()->date(), hoje);
    QVERIFY(!pesquisa.onlyUnfinished()->isChecked());
    // The last week, newest first; no card for the patient without one.
    QCOMPARE(codes(pesquisa.list(), u"COD_ID"_qs), (QList<int> {semCartao, finalizado}));
    // Row 0 is semCartao's attendance, whose patient has no card, so the column is empty.
    QCOMPARE(pesquisa.list()->value(0, u"NR_CARTAO_SUS"_qs).toString(), QString());
    QCOMPARE(pesquisa.list()->value(1, u"NR_CARTAO_SUS"_qs).toString(), u"700000000000001"_qs);
    // Column 0 shows the attendance date as dd/MM/yyyy HH:mm, here the 14:05 start of the finished
    // attendance.
    QCOMPARE(pesquisa.list()->rowModel()->data(pesquisa.list()->rowModel()->index(1, 0)).toString(),
             QDateTime(hoje.addDays(-2), QTime(14, 5)).toString(u"dd/MM/yyyy HH:mm"_qs));

    // The box refreshes the list by itself.
    pesquisa.onlyUnfinished()->setChecked(true);
    // With the box checked, only the attendance without DT_SAIDA remains in the period.
    QCOMPARE(codes(pesquisa.list(), u"COD_ID"_qs), QList<int> {semCartao});
    // Unchecked again before the patient lookup below, whose expected list includes the finished
    // attendance.
    pesquisa.onlyUnfinished()->setChecked(false);

    // A patient: every attendance of that patient, whatever the dates.
    digitarCliente(pesquisa.patientField(), comCartao);
    // With a patient set, the period is ignored: the attendance from thirty days ago is listed
    // too, newest first.
    QCOMPARE(codes(pesquisa.list(), u"COD_ID"_qs), (QList<int> {finalizado, antigo}));

    // Leaving a date field refreshes the period listing.
    pesquisa.patientField()->clear();
    // setDate alone does not refresh the list; emitting editingFinished does what leaving the
    // field does.
    pesquisa.startDate()->setDate(hoje.addDays(-40));
    emit pesquisa.startDate()->editingFinished();
    // After clearing the patient and widening the start to forty days ago, the period listing
    // shows all three attendances.
    QCOMPARE(codes(pesquisa.list(), u"COD_ID"_qs), (QList<int> {semCartao, finalizado, antigo}));
    // Sorting by a column title sorts the dates as dates.
    pesquisa.list()->sortByColumn(0, Qt::AscendingOrder);
    // The check expects true date order. A text sort of dd/MM/yyyy would order by day of month
    // first.
    QCOMPARE(codes(pesquisa.list(), u"COD_ID"_qs), (QList<int> {antigo, finalizado, semCartao}));

    // An unknown patient is told, and the focus goes back to the field.
    DialogRecorder dialogos;
    // The patient field still reports an unknown code with an information message.
    digitarCliente(pesquisa.patientField(), 987654);
    QCOMPARE(dialogos.lastText(), u"Cliente não localizado, verifique!"_qs);
    QCOMPARE(dialogos.messages().first().icon, Dialogs::Icon::Information);
}

void tst_SearchDialogs::emergencySearchPicksOrStaysOpen()
{
    TestSession s;
    Hospital h(s.db());
    const int paciente = h.patient();
    // The target lookup resolves an attendance code to the patient's name through the
    // ALMAVERDE_ENTIQUETAS join.
    TQXLockup alvo(s.connection(), [] {
        LookupDefinition d;
        d.sql = u"SELECT C.NOME FROM ALMAVERDE_ENTIQUETAS A JOIN CLIENTES C ON C.REGISTRO = A.COD_PACIENTE "
                "WHERE A.COD_ID = :COD_ID"_qs;
        return d;
    }());

    {
        // Nothing in the period: Enter does nothing and the window stays.
        TfrmPesquisaProntoAtendimento vazia(s.session(), nullptr, &alvo);
        // This first dialog lives in an inner scope, so it is destroyed before the second dialog
        // is built on the same target.
        vazia.show();
        QVERIFY(vazia.list()->isEmpty());
        enter(vazia.list());
        // Neither Enter nor a double-click on an empty list closes the window or writes into the
        // target.
        QTest::mouseDClick(vazia.list()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(vazia.isVisible());
        QCOMPARE(alvo.intCode(), 0);
    }

    // An attendance at 00:00 today is still inside the default period, which ends today.
    const int codigo = atendimento(h.c, paciente, QDateTime(QDate::currentDate(), QTime(0, 0)));
    TfrmPesquisaProntoAtendimento pesquisa(s.session(), nullptr, &alvo);
    pesquisa.show();
    // The explicit search must leave its button enabled once it finishes.
    pesquisa.searchButton()->click();
    QVERIFY(pesquisa.searchButton()->isEnabled());
    // Enter picks the only row, closes the dialog, and writes the code into the target. The
    // target's description is checked against the name read from CLIENTES, because h.patient()
    // chose it.
    enter(pesquisa.list());
    QVERIFY(!pesquisa.isVisible());
    QCOMPARE(pesquisa.chosenAttendance(), codigo);
    QCOMPARE(alvo.intCode(), codigo);
    QCOMPARE(alvo.description(), h.c.scalar(u"SELECT NOME FROM CLIENTES WHERE REGISTRO = ?"_qs, {paciente}).toString());
}

CORVALIS_TEST_MAIN(tst_SearchDialogs)
#include "tst_SearchDialogs.moc"
