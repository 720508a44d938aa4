/*
 * Tests for the generic search list (TQXSearch, driven by a SearchDefinition), the patient search
 * window TfrmPesquisaClientesNovo and the query classes behind them. Each test opens its own
 * TestSession, seeds physicians or patients through fixtures, and drives the dialogs with QTest
 * key events. It then checks the rows shown, the dialog result, and what was written into the
 * target fields or returned as the chosen value. The last test also checks that typed text reaches
 * the SQL as a bound value rather than inside the statement text.
 */
#include "DialogRecorder.h"
#include "ModalDriver.h"
#include "TestMain.h"
#include "TestSession.h"

#include "data/PesquisaClientesQuery.h"
#include "data/SearchQuery.h"
#include "services/BaseServices.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXLockup.h"
#include "ui/search/TQXSearch.h"
#include "ui/search/TfrmPesquisaClientesNovo.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Search over MEDICOS that returns COD and searches MEDICO, lists only active rows and starts
// empty. Callers take a copy, so a test can change a field such as startOpen without touching
// other tests.
SearchDefinition physicianSearch()
{
    SearchDefinition d;
    d.caption = QStringLiteral("Pesquisando tabela de \"MÉDICOS\"");
    d.sql = QStringLiteral("SELECT COD, MEDICO, CRM FROM MEDICOS");
    // Each column is given as field, header and width. The first test reads these back: the header
    // of column 1 is "Médico" and column 0 is 100 wide.
    d.columns = {{QStringLiteral("COD"), QStringLiteral("Código"), 100},
                 {QStringLiteral("MEDICO"), QStringLiteral("Médico"), 350},
                 {QStringLiteral("CRM"), QStringLiteral("CRM"), 100}};
    d.returnField = QStringLiteral("COD");
    d.searchField = QStringLiteral("MEDICO");
    d.onlyActive = true;
    d.startOpen = false;
    return d;
}

// Lookup resolved by binding the code to :REGISTRO. It is used only by the F6 test, where an empty
// message recorder shows that this lookup found the chosen patient.
LookupDefinition patientLookup()
{
    LookupDefinition l;
    l.sql = QStringLiteral("SELECT NOME FROM CLIENTES WHERE REGISTRO = :REGISTRO");
    l.activeField = QStringLiteral("FL_ATIVO");
    l.notFoundMessage = QStringLiteral("Cliente não localizado, verifique!");
    return l;
}

} // namespace

class tst_Searches : public QObject
{
    Q_OBJECT
private slots:
    void searchListShowsItsDefinition();
    void searchesIgnoreCaseAndAccents_data();
    void searchesIgnoreCaseAndAccents();
    void searchListWaitsForTextOrStartsOpen();
    void patientSearchTargets_data();
    void patientSearchTargets();
    void patientSearchMessageAndRestrictions();
    void patientSearchFromALookupByF6();
};

// The window title, columns, headers, widths and the default search-field combo all come from the
// definition. The combo shows the header of searchField, not its field name.
void tst_Searches::searchListShowsItsDefinition()
{
    TestSession s;
    const int ana = s.fixtures().physician(QStringLiteral("Dra. Ana D'Ávila"));
    s.fixtures().physician(QStringLiteral("Dr. Bruno"));
    // Both this physician and D'Ávila contain "ana". Only one row is expected after searching,
    // because physicianSearch sets onlyActive and this is the fixture left out as inactive.
    s.fixtures().physician(QStringLiteral("Dra. Ana Inativa"), true, false);
    TQXSearch search(s.connection(), physicianSearch());
    search.show();
    QCOMPARE(search.windowTitle(), QStringLiteral("Pesquisando tabela de \"MÉDICOS\""));
    QCOMPARE(search.grid()->model()->columnCount(), 3);
    QCOMPARE(search.grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Médico"));
    QCOMPARE(search.grid()->columnWidth(0), 100);
    QCOMPARE(search.findChild<QComboBox *>(QStringLiteral("cmbColuna"))->currentText(), QStringLiteral("Médico"));

    QTest::keyClicks(search.text(), QStringLiteral("ana"));
    // Return in the text box runs the search and keeps the dialog open. A second Return, on the
    // grid, is what accepts the highlighted row.
    QTest::keyClick(search.text(), Qt::Key_Return); // searched, not yet chosen
    QVERIFY(search.isVisible());
    QCOMPARE(search.grid()->rowCountShown(), 1); // the inactive one is left out
    QTest::keyClick(search.grid(), Qt::Key_Return);
    QCOMPARE(search.result(), int(QDialog::Accepted));
    // chosenValue is the returnField (COD) of the accepted row, so it equals the id the fixture
    // returned. chosenRow gives the other columns by field name.
    QCOMPARE(search.chosenValue().toInt(), ana);
    QCOMPARE(search.chosenRow().value(QStringLiteral("MEDICO")).toString(), QStringLiteral("Dra. Ana D'Ávila"));
}

void tst_Searches::searchListWaitsForTextOrStartsOpen()
{
    TestSession s;
    s.fixtures().physician(QStringLiteral("Dr. Bruno"));
    s.fixtures().physician(QStringLiteral("Dr. Carlos"));
    // Taken as a copy, so setting startOpen afterwards affects only the second dialog. The first
    // dialog was already built with startOpen false and its grid stays empty until text is typed.
    SearchDefinition d = physicianSearch();
    TQXSearch waiting(s.connection(), d);
    QVERIFY(waiting.grid()->isEmpty());
    d.startOpen = true;
    TQXSearch open(s.connection(), d);
    QCOMPARE(open.grid()->rowCountShown(), 2);
    // With startOpen the grid is filled at once with both physicians and narrows on each
    // keystroke, with no Return needed. "car" leaves only Dr. Carlos.
    QTest::keyClicks(open.text(), QStringLiteral("car")); // narrows while typing
    QCOMPARE(open.grid()->rowCountShown(), 1);
    // Escape rejects the dialog, and chosenValue is then an invalid QVariant rather than a default
    // id.
    QTest::keyClick(open.text(), Qt::Key_Escape);
    QCOMPARE(open.result(), int(QDialog::Rejected));
    QVERIFY(!open.chosenValue().isValid());
}

void tst_Searches::patientSearchTargets_data()
{
    QTest::addColumn<int>("filtro");
    QTest::addColumn<bool>("toPatient");
    QTest::addColumn<bool>("toAdmission");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("label");
    QTest::newRow("every patient, into the patient field")
        << int(TFiltroPesquisaCliente::Todos) << true << false << "MARIA"
        << "Todos os clientes";
    QTest::newRow("in hospital, into the admission field")
        << int(TFiltroPesquisaCliente::Internados) << false << true << ""
        << "Clientes internados";
    QTest::newRow("discharged, into the admission field") << int(TFiltroPesquisaCliente::Altas) << false << true << ""
                                                          << "Clientes com alta nos últimos 25 dias";
}

void tst_Searches::patientSearchTargets()
{
    QFETCH(int, filtro);
    QFETCH(bool, toPatient);
    QFETCH(bool, toAdmission);
    QFETCH(QString, typed);
    QFETCH(QString, label);
    TestSession s;
    Fixtures f = s.fixtures();
    const int maria = f.patient(QStringLiteral("MARIA DA SILVA"));
    f.patient(QStringLiteral("JOANA D'ARC"));
    const int room = f.room(10, 0, 2);
    const QDateTime now = QDateTime::currentDateTime();
    // Maria is admitted three days ago. For Altas she is discharged yesterday, inside the 25-day
    // window named in that row's label, and Joana is never admitted.
    int admission = f.admit(room, 1, now.addDays(-3), maria);
    if (filtro == int(TFiltroPesquisaCliente::Altas))
        f.discharge(admission, now.addDays(-1));

    QLineEdit patientField;
    QLineEdit admissionField;
    TfrmPesquisaClientesNovo::Opcoes o;
    o.filtro = TFiltroPesquisaCliente(filtro);
    // A null target is never written: the checks after acceptance expect that field to stay empty.
    o.alvoCliente = toPatient ? &patientField : nullptr;
    o.alvoInternacao = toAdmission ? &admissionField : nullptr;
    TfrmPesquisaClientesNovo search(s.session(), nullptr, o);
    search.show();
    QCOMPARE(search.findChild<QLabel *>(QStringLiteral("lblFiltro"))->text(), label);
    QVERIFY(!search.findChild<QLabel *>(QStringLiteral("lblMensagem"))->isVisible());
    if (!typed.isEmpty()) {
        QTest::keyClicks(search.text(), typed);
        QTest::keyClick(search.text(), Qt::Key_Return);
    }
    QCOMPARE(search.grid()->rowCountShown(), 1);
    QTest::keyClick(search.grid(), Qt::Key_Return);
    QCOMPARE(search.result(), int(QDialog::Accepted));
    QCOMPARE(patientField.text(), toPatient ? QString::number(maria) : QString());
    QCOMPARE(admissionField.text(), toAdmission ? QString::number(admission) : QString());
    // chosenRecord is the patient's code even when only the admission field is a target.
    QCOMPARE(search.chosenRecord(), maria);
}

void tst_Searches::patientSearchMessageAndRestrictions()
{
    TestSession s;
    Fixtures f = s.fixtures();
    f.patient(QStringLiteral("ANA"));
    const int bento = f.patient(QStringLiteral("BENTO"));
    const int carla = f.patient(QStringLiteral("CARLA"));
    // Bento is made male and Carla inactive, so each is excluded by a different restriction of the
    // patient search.
    s.connection().execute(QStringLiteral("UPDATE CLIENTES SET SEXO = 'MASCULINO' WHERE REGISTRO = ?"), {bento});
    s.connection().execute(QStringLiteral("UPDATE CLIENTES SET FL_ATIVO = 'F' WHERE REGISTRO = ?"), {carla});

    TfrmPesquisaClientesNovo::Opcoes o;
    o.mensagem = QStringLiteral("Pesquisando altas de até 25 dias, podendo retornar altas de até 5 dias.");
    o.sexo = TSexoPesquisa::Feminino;
    TfrmPesquisaClientesNovo women(s.session(), nullptr, o);
    women.show();
    auto *message = women.findChild<QLabel *>(QStringLiteral("lblMensagem"));
    QVERIFY(message->isVisible());
    QCOMPARE(message->text(), o.mensagem);
    // Calling search() directly runs it with an empty text, so every patient that passes the
    // restrictions is listed.
    women.search();
    QCOMPARE(women.grid()->rowCountShown(), 1); // Ana: Bento is a man, Carla inactive

    o.status = TStatusClientePesquisa::Todos; // the status screen must reach inactive patients
    TfrmPesquisaClientesNovo all(s.session(), nullptr, o);
    all.search();
    QCOMPARE(all.grid()->rowCountShown(), 2);

    // Nothing chosen: Esc leaves the target untouched.
    QLineEdit target(QStringLiteral("7"));
    o.alvoCliente = &target;
    TfrmPesquisaClientesNovo cancelled(s.session(), nullptr, o);
    cancelled.show();
    cancelled.search();
    QTest::keyClick(cancelled.text(), Qt::Key_Escape);
    QCOMPARE(target.text(), QStringLiteral("7"));
}

// F6 on the lookup's code edit runs its search handler, which opens the patient search modally
// with the lookup as its target. The scripted modal picks the "Nome" field, types a name with an
// apostrophe, searches and accepts. The lookup must then hold the code and fill in its description
// through its own SQL, with no message shown.
void tst_Searches::patientSearchFromALookupByF6()
{
    TestSession s;
    const int joana = s.fixtures().patient(QStringLiteral("JOANA D'ARC SANT'ANNA"));
    DialogRecorder recorder;
    QWidget window;
    // The window is the parent and owns the lookup, so there is no delete. The handler below
    // captures lookup and s by reference; both outlive the key press that runs it.
    auto *lookup = new TQXLockup(s.connection(), patientLookup(), &window);
    lookup->setSearchHandler([&] {
        TfrmPesquisaClientesNovo::Opcoes o;
        o.alvoCliente = lookup;
        TfrmPesquisaClientesNovo::search(s.session(), &window, o);
    });
    window.show();
    lookup->setFocus();
    // Registered before F6 is pressed: the search opens as a modal from inside that key click, so
    // the scripted keys have to run from this callback.
    onNextModal([](QWidget *modal) {
        auto *search = qobject_cast<TfrmPesquisaClientesNovo *>(modal);
        search->searchFieldBox()->setCurrentIndex(search->searchFieldBox()->findText(QStringLiteral("Nome")));
        QTest::keyClicks(search->text(), QStringLiteral("joana d'"));
        QTest::keyClick(search->text(), Qt::Key_Return);
        QTest::keyClick(search->grid(), Qt::Key_Return);
    });
    QTest::keyClick(lookup->codeEdit(), Qt::Key_F6);
    QCOMPARE(lookup->intCode(), joana);
    QCOMPARE(lookup->description(), QStringLiteral("JOANA D'ARC SANT'ANNA")); // the target looked itself up
    QVERIFY(recorder.messages().isEmpty());
}

// Each row gives the typed text, the expected physician names in the order the search list returns
// them, and the sorted expected patient names. An empty list means that side is not checked for
// the row. In "jose", the patient search matches from the start of the name, so "MARIA JOSÉ" is
// not expected.
void tst_Searches::searchesIgnoreCaseAndAccents_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("physicians"); // the search list
    QTest::addColumn<QStringList>("patients"); // the patient search, from the start of the name
    QTest::newRow("no accent typed") << "medica" << QStringList {QStringLiteral("Dra. Clínica Médica")}
                                     << QStringList();
    // Both Clínio and Clínica contain a word starting with "clin". The comparison is
    // order-sensitive, so Clínio must come first as returned.
    QTest::newRow("start of a word") << "clin"
                                     << QStringList {QStringLiteral("Dr. Clínio Souza"),
                                                     QStringLiteral("Dra. Clínica Médica")}
                                     << QStringList();
    QTest::newRow("accent typed, none stored")
        << "sóuza" << QStringList {QStringLiteral("Dr. Clínio Souza")} << QStringList();
    QTest::newRow("patient, lower case without accents")
        << "jose" << QStringList() << QStringList {QStringLiteral("JOSEFA LIMA"), QStringLiteral("JOSÉ DA SILVA")};
    QTest::newRow("patient, with accents")
        << "CONCEIÇAO" << QStringList() << QStringList {QStringLiteral("CONCEICAO D'AVILA")};
}

// What the clerk types finds the record whatever its case and accents; the
// text still travels as a bound value.
void tst_Searches::searchesIgnoreCaseAndAccents()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, physicians);
    QFETCH(QStringList, patients);
    TestSession s;
    for (const char *name : {"Dra. Clínica Médica", "Dr. Clínio Souza", "Dr. Bruno"})
        s.fixtures().physician(QString::fromUtf8(name));
    for (const char *name : {"JOSÉ DA SILVA", "JOSEFA LIMA", "CONCEICAO D'AVILA", "MARIA JOSÉ"})
        s.fixtures().patient(QString::fromUtf8(name));

    SearchQuery search(s.connection(), physicianSearch());
    QStringList found;
    const RowSet rows = search.run(typed);
    for (qsizetype i = 0; i < rows.size(); ++i)
        found << rows.value(i, QStringLiteral("MEDICO")).toString();
    // Skipped when empty, so rows aimed at the patient search do not also fix the physician
    // results.
    if (!physicians.isEmpty())
        QCOMPARE(found, physicians);

    PesquisaClientesQuery::Opcoes o;
    const RowSet people = PesquisaClientesQuery(o).run(s.connection(), TCampoPesquisaCliente::Nome, typed);
    QStringList names;
    for (qsizetype i = 0; i < people.size(); ++i)
        names << people.value(i, QStringLiteral("NOME")).toString();
    // The patient order is not under test, so names are sorted before comparing. QString ordering
    // puts "JOSEFA LIMA" before "JOSÉ DA SILVA" because 'E' precedes 'É'.
    names.sort();
    if (!patients.isEmpty())
        QCOMPARE(names, patients);
    QVariantList bound;
    // statement returns the SQL that would run for the typed text and fills bound with its
    // parameters. The typed text must be absent from the SQL and present among the bound values.
    QVERIFY(!search.statement(typed, {}, &bound).contains(typed));
    QVERIFY(bound.contains(typed));
}

CORVALIS_TEST_MAIN(tst_Searches)
#include "tst_Searches.moc"
