// The search of patients by insurance card inside the main window: the
// number typed and Enter find the patient, Enter on the list opens the
// patient register at that patient; a register left open with changes not
// yet saved asks before they are dropped.

#include "DialogRecorder.h"
#include "ScreenCatalog.h"
#include "TestMain.h"
#include "TestSession.h"
#include "TfrmPesquisaClienteCarteiraConvenio.h"
#include "TfrmPrincipal.h"

#include "db/Connection.h"
#include "ui/controls/TQXGrid.h"
#include "ui/register/TfrmModeloCadastro.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

// Drives the insurance-card search as a clerk would, inside a real main window that is shown and
// active. init builds a fresh session with two patients holding cards of one insurer, "AB 123-4"
// and "ZZ 999", then opens the main window. Each test opens the search through ExibeForm, types a
// card number, presses Enter in the field and then on the result grid, and looks for the patient
// register among the window's subwindows by RegisterClass. openRegister yields null while no
// register is open, which is how the tests tell that nothing opened. Dialog answers are queued on
// a DialogRecorder before the key press that raises the question.
class tst_InsuranceCardSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerScreens(); }
    void init()
    {
        // A new session per test, so rows added by one test never reach the next.
        m_db = std::make_unique<TestSession>();
        Connection &c = m_db->connection();
        Fixtures f(c);
        const int insurer = f.insurer(u"UNIMED"_qs, false, true);
        m_holder = f.patient(u"TITULAR DA CARTEIRA"_qs);
        m_other = f.patient(u"OUTRA PACIENTE"_qs);
        c.execute(
            u"INSERT INTO INT_CONVENIOS_CLIENTE (CD_CLIENTE, CD_CONVENIO, MATRICULA) VALUES (?, ?, 'AB 123-4')"_qs,
            {m_holder, insurer});
        c.execute(u"INSERT INTO INT_CONVENIOS_CLIENTE (CD_CLIENTE, CD_CONVENIO, MATRICULA) VALUES (?, ?, 'ZZ 999')"_qs,
                  {m_other, insurer});
        m_window = std::make_unique<TfrmPrincipal>(m_db->session());
        m_window->show();
        // Key clicks and focus checks need an active window; the test stops here if it never
        // becomes active.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanup()
    {
        // The window is released before the session it was built on.
        m_window.reset();
        m_db.reset();
    }

    // Typed as printed on the card, Enter in the field and Enter on the list.
    void enterOpensTheRegisterAtThePatient()
    {
        DialogRecorder dialogs;
        TfrmPesquisaClienteCarteiraConvenio *search = openSearch();
        // Typed lower-case and with a dot, yet expected to find "AB 123-4", so the search ignores
        // case and punctuation.
        QTest::keyClicks(search->cardField(), u"ab.123-4"_qs);
        QTest::keyClick(search->cardField(), Qt::Key_Return);
        QCOMPARE(search->results()->rowCountShown(), 1);
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.lastText()));
        // After a hit focus moves to the result grid, so the next Enter reaches the list; until
        // then no register is open.
        QTRY_COMPARE(QApplication::focusWidget(), search->results());
        QVERIFY(!m_window->windowOfClass(TfrmPesquisaClienteCarteiraConvenio::RegisterClass));

        // Enter goes to whatever has focus, the grid checked just above.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        TfrmModeloCadastro *form = openRegister();
        QVERIFY(form);
        QCOMPARE(form->value(u"REGISTRO"_qs).toInt(), m_holder);
        QCOMPARE(form->value(u"NOME"_qs).toString(), u"TITULAR DA CARTEIRA"_qs);
        // The register shows the stored patient, not a blank new record, and becomes the active
        // subwindow.
        QVERIFY(!form->isNewRecord());
        QCOMPARE(m_window->mdiArea()->activeSubWindow()->widget(), form);
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.lastText()));
    }

    // A number nobody holds: told, and no register opens.
    void unknownCardOpensNothing()
    {
        DialogRecorder dialogs;
        TfrmPesquisaClienteCarteiraConvenio *search = openSearch();
        // Differs from "AB 123-4" in the last digit only, so no card matches.
        QTest::keyClicks(search->cardField(), u"AB1235"_qs);
        QTest::keyClick(search->cardField(), Qt::Key_Return);
        QCOMPARE(dialogs.lastText(), u"Nenhum cliente com esta carteira de convênio, verifique!"_qs);
        // Enter on the empty result grid must not open a register.
        QTest::keyClick(search->results(), Qt::Key_Return);
        QVERIFY(!m_window->windowOfClass(TfrmPesquisaClienteCarteiraConvenio::RegisterClass));
    }

    // The register already open at another patient, its name changed and not
    // saved: the clerk is asked; "Não" keeps the changes, "Sim" moves on.
    void unsavedChangesAreAskedFor_data()
    {
        QTest::addColumn<bool>("discard");
        QTest::newRow("kept") << false;
        QTest::newRow("dropped") << true;
    }

    void unsavedChangesAreAskedFor()
    {
        QFETCH(bool, discard);
        DialogRecorder dialogs;
        auto *open = qobject_cast<TfrmModeloCadastro *>(
            m_window->ExibeForm(TfrmPesquisaClienteCarteiraConvenio::RegisterClass, u"Clientes"_qs));
        QVERIFY(open);
        // The register is already open at the other patient, with its name changed and not saved,
        // before the search runs.
        QVERIFY(open->loadRecord({m_other}));
        open->setValue(u"NOME"_qs, u"OUTRA PACIENTE ALTERADA"_qs);
        QVERIFY(open->hasChanges());

        TfrmPesquisaClienteCarteiraConvenio *search = openSearch();
        QTest::keyClicks(search->cardField(), u"AB1234"_qs);
        QTest::keyClick(search->cardField(), Qt::Key_Return);
        // Yes drops the unsaved changes and moves the register to the card holder; No keeps the
        // other patient and the changed name.
        dialogs.answer({discard ? Dialogs::Answer::Yes : Dialogs::Answer::No});
        QTest::keyClick(search->results(), Qt::Key_Return);
        // The register already open is reused, not a second one opened.
        QCOMPARE(openRegister(), open);
        QVERIFY(dialogs.lastText().contains(u"Deseja descartá-las?"_qs));
        QCOMPARE(open->value(u"REGISTRO"_qs).toInt(), discard ? m_holder : m_other);
        QCOMPARE(open->value(u"NOME"_qs).toString(),
                 discard ? u"TITULAR DA CARTEIRA"_qs : u"OUTRA PACIENTE ALTERADA"_qs);
    }

private:
    TfrmPesquisaClienteCarteiraConvenio *openSearch()
    {
        auto *search = qobject_cast<TfrmPesquisaClienteCarteiraConvenio *>(
            m_window->ExibeForm(u"TfrmPesquisaClienteCarteiraConvenio"_qs));
        // Without the screen every test would fail on a null pointer, so the run stops at once
        // with a clear message.
        if (!search)
            qFatal("the card search is not registered");
        return search;
    }

    TfrmModeloCadastro *openRegister() const
    {
        QMdiSubWindow *w = m_window->windowOfClass(TfrmPesquisaClienteCarteiraConvenio::RegisterClass);
        return w ? qobject_cast<TfrmModeloCadastro *>(w->widget()) : nullptr;
    }

    std::unique_ptr<TestSession> m_db;
    std::unique_ptr<TfrmPrincipal> m_window;
    int m_holder = 0;
    int m_other = 0;
};

CORVALIS_TEST_MAIN(tst_InsuranceCardSearch)
#include "tst_InsuranceCardSearch.moc"
