/*
 * Widget tests for the platform's form controls: mask and number edits, the code lookup with its
 * search dialog, the read-only grid, the copies and record-selection frames, the check sequence,
 * the base screen's record helpers and label alignment. Most cases place the control in a Host
 * window between two line edits, so Tab, Return and focus behave as they would for a user. A
 * DialogRecorder captures the message boxes instead of showing them, and its recorded texts and
 * icons are what the cases compare. Database cases start a TestSession and create sectors through
 * its fixtures; the lookup and the selection frame share the sector definition built by
 * sectorLookup.
 */
#include "DialogRecorder.h"
#include "ModalDriver.h"
#include "TestMain.h"
#include "TestSession.h"

#include "data/RecordBuffer.h"
#include "services/BaseServices.h"
#include "ui/CheckSequence.h"
#include "ui/FormLayout.h"
#include "ui/TfrmModeloMdiChild.h"
#include "ui/controls/TFrameCheckBox.h"
#include "ui/controls/TFrameRegistrosSelecionados.h"
#include "ui/controls/TFrameRelCopias.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXMaskEdit.h"
#include "ui/controls/TQXNumberEdit.h"
#include "ui/search/TQXSearch.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// A window holding one control between two plain fields, shown and active,
// so that focus moves as it would for the user.
struct Host
{
    QWidget window;
    QVBoxLayout *layout = new QVBoxLayout(&window);
    QLineEdit *before = new QLineEdit(&window);
    QLineEdit *after = new QLineEdit(&window);

    // Puts the control between the two fields, chains the tab order before, control, after, and
    // waits until the window is active, since focus does not move inside an inactive window.
    void show(QWidget *control)
    {
        // These names are what the focus checks compare against, as in the expected focus value
        // depois.
        before->setObjectName(QStringLiteral("antes"));
        after->setObjectName(QStringLiteral("depois"));
        layout->addWidget(before);
        layout->addWidget(control);
        layout->addWidget(after);
        QWidget::setTabOrder(before, control);
        QWidget::setTabOrder(control, after);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};

// The code is resolved by a query taking the :CD_SETOR parameter, FL_ATIVO marks active rows, and
// the two messages are the exact texts the tests expect for an unknown or inactive code. The
// search part drives the F6 dialog: it searches by SETOR, returns CODIGO, and with onlyActive the
// tests expect it to list active sectors only.
LookupDefinition sectorLookup()
{
    LookupDefinition l;
    l.sql = QStringLiteral("SELECT SETOR FROM SETORES WHERE CODIGO = :CD_SETOR");
    l.activeField = QStringLiteral("FL_ATIVO");
    l.notFoundMessage = QStringLiteral("Setor não cadastrado");
    l.inactiveMessage = QStringLiteral("Este setor encontra-se desativado, verifique!");
    l.search.caption = QStringLiteral("Pesquisa de SETOR");
    l.search.sql = QStringLiteral("SELECT * FROM SETORES");
    l.search.columns = {{QStringLiteral("CODIGO"), QStringLiteral("Código"), 100},
                        {QStringLiteral("SETOR"), QStringLiteral("Setor"), 300}};
    l.search.returnField = QStringLiteral("CODIGO");
    l.search.searchField = QStringLiteral("SETOR");
    l.search.onlyActive = true;
    return l;
}

} // namespace

class tst_Controls : public QObject
{
    Q_OBJECT
private slots:
    void maskConversion_data();
    void maskConversion();
    void maskedFieldsTakeTheirKeys_data();
    void maskedFieldsTakeTheirKeys();
    void digitsOnlyField();
    void lookupByTypingTheCode_data();
    void lookupByTypingTheCode();
    void lookupF6OpensTheSearch();
    void lookupSearchCanBeReplaced();
    void gridCopiesRowsAndReleasesItsQuery();
    void copiesFrames();
    void recordSelectionFrame();
    void checkSequenceStopsAtTheFirstFailure();
    void baseScreenDataHelpers();
    void gridColumnsNeverCutTheirCaptions();
    void labelColumnsLineUpAcrossGroups();
};

// Each row pairs an edit mask in the form mask;keep-literals;blank with the QLineEdit input mask
// that toInputMask must give. Going by the rows, the leading ! and the middle part are dropped, 0
// and 9 both become 9, L becomes A, backslash escapes lose their backslash and the blank character
// stays after the semicolon; for example !>LL;0; becomes >AA; with the blank kept.
void tst_Controls::maskConversion_data()
{
    QTest::addColumn<QString>("editMask");
    QTest::addColumn<QString>("inputMask");
    QTest::newRow("date") << "!99/99/0000;1;_"
                          << "99/99/9999;_";
    QTest::newRow("time") << "!90:00;1;_"
                          << "99:99;_";
    QTest::newRow("month") << "!99/0000;1;_"
                           << "99/9999;_";
    QTest::newRow("phone") << "!\\(99\\)9999-9999;1;_"
                           << "(99)9999-9999;_";
    QTest::newRow("cpf") << "!999.999.999-99;1;_"
                         << "999.999.999-99;_";
    QTest::newRow("letters") << "!>LL;0; "
                             << ">AA; ";
}

void tst_Controls::maskConversion()
{
    QFETCH(QString, editMask);
    QFETCH(QString, inputMask);
    QCOMPARE(TQXMaskEdit::toInputMask(editMask), inputMask);
}

// shown is the display text with blanks, and value is what value() returns. The middle part of the
// mask decides whether literals stay in the value: under !99999-999;0;_ the keys 80010000 show as
// 80010-000 but give 80010000. In the letters row, the a and x are refused and the partial date
// keeps its slashes in the value, 17//.
void tst_Controls::maskedFieldsTakeTheirKeys_data()
{
    QTest::addColumn<QString>("editMask");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("complete");
    QTest::newRow("date") << TQXMaskEdit::MascaraData << "17051980"
                          << "17/05/1980"
                          << "17/05/1980" << true;
    QTest::newRow("date, letters refused") << TQXMaskEdit::MascaraData << "1a7x"
                                           << "17/__/____"
                                           << "17//" << false;
    QTest::newRow("time") << TQXMaskEdit::MascaraHora << "0930"
                          << "09:30"
                          << "09:30" << true;
    QTest::newRow("phone") << TQXMaskEdit::MascaraTelefone << "4433334444"
                           << "(44)3333-4444"
                           << "(44)3333-4444" << true;
    QTest::newRow("cpf") << TQXMaskEdit::MascaraCpf << "52998224725"
                         << "529.982.247-25"
                         << "529.982.247-25" << true;
    QTest::newRow("digits only kept") << QStringLiteral("!99999-999;0;_") << "80010000"
                                      << "80010-000"
                                      << "80010000" << true;
    QTest::newRow("nothing typed") << TQXMaskEdit::MascaraData << ""
                                   << "__/__/____"
                                   << "" << false;
}

void tst_Controls::maskedFieldsTakeTheirKeys()
{
    QFETCH(QString, editMask);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, value);
    QFETCH(bool, complete);
    Host host;
    auto *edit = new TQXMaskEdit(editMask);
    host.show(edit);
    edit->setFocus();
    // The cursor goes back to 0 so the keys fill the mask from its first position, wherever focus
    // happened to leave it.
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, keys);
    QCOMPARE(edit->displayText(), shown);
    QCOMPARE(edit->value(), value);
    QCOMPARE(edit->isComplete(), complete);
    // Blank is expected exactly when no key was typed: the partial date 17/__/____ is incomplete
    // yet not blank.
    QCOMPARE(edit->isBlank(), keys.isEmpty());
    // Only the complete date row can parse a date, and the single time row types 0930, so both
    // conversions are checked against fixed values.
    if (editMask == TQXMaskEdit::MascaraData && complete)
        QCOMPARE(edit->date(), QDate(1980, 5, 17));
    if (editMask == TQXMaskEdit::MascaraHora)
        QCOMPARE(edit->time(), QTime(9, 30));
}

void tst_Controls::digitsOnlyField()
{
    Host host;
    auto *edit = new TQXNumberEdit(nullptr, 4);
    host.show(edit);
    edit->setFocus();
    // The keys hold five digits, but only 1234 must remain: letters, the minus sign and the space
    // are refused, and the fifth digit, 5, is dropped as well, consistent with the 4 passed to the
    // constructor.
    QTest::keyClicks(edit, QStringLiteral("1a2-3 45"));
    QCOMPARE(edit->text(), QStringLiteral("1234"));
    QCOMPARE(edit->value(), QVariant(qlonglong(1234)));
    edit->clear();
    // An emptied edit gives a null QVariant rather than 0, while a filled one gives a qlonglong.
    QVERIFY(edit->value().isNull());
}

// focus is the objectName expected to hold focus afterwards: after a found code focus moves on to
// depois, and after a warning it stays on edtCodigo so the code can be corrected. Codes 1 and 2
// are the two sectors created by the test in that order, and 99 is a code that none of them has.
void tst_Controls::lookupByTypingTheCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("focus");
    QTest::newRow("found") << "1"
                           << "Posto 1"
                           << "" << true << "depois";
    QTest::newRow("inactive") << "2"
                              << "Posto 2"
                              << "Este setor encontra-se desativado, verifique!" << false << "edtCodigo";
    QTest::newRow("not found") << "99"
                               << ""
                               << "Setor não cadastrado" << false << "edtCodigo";
}

void tst_Controls::lookupByTypingTheCode()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(bool, active);
    QFETCH(QString, focus);
    TestSession s;
    s.fixtures().sector(QStringLiteral("Posto 1"));
    s.fixtures().sector(QStringLiteral("Posto 2"), false);
    DialogRecorder recorder;
    Host host;
    auto *lookup = new TQXLockup(s.connection(), sectorLookup());
    lookup->setObjectName(QStringLiteral("QXLkpCD_SETOR"));
    host.show(lookup);

    // Both Tab and Return must leave the field and run the look-up. The recorder and the field are
    // reset before each pass, so each pass starts from an empty code with no recorded message.
    for (const Qt::Key leaving : {Qt::Key_Tab, Qt::Key_Return}) {
        recorder.clear();
        lookup->clear();
        lookup->setFocus();
        QTest::keyClicks(lookup->codeEdit(), code);
        QTest::keyClick(lookup->codeEdit(), leaving);
        QCOMPARE(lookup->description(), name);
        QCOMPARE(lookup->ActiveRecord(), active);
        QCOMPARE(recorder.lastText(), message);
        if (!message.isEmpty())
            QCOMPARE(recorder.messages().first().icon, Dialogs::Icon::Warning);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    }
    // Coming back and leaving again does not repeat the look-up or its message.
    recorder.clear();
    lookup->setFocus();
    QTest::keyClick(lookup->codeEdit(), Qt::Key_Tab);
    QVERIFY(recorder.messages().isEmpty());
    // An emptied field clears the name.
    lookup->setFocus();
    lookup->codeEdit()->selectAll();
    QTest::keyClick(lookup->codeEdit(), Qt::Key_Backspace);
    QTest::keyClick(lookup->codeEdit(), Qt::Key_Tab);
    QVERIFY(lookup->description().isEmpty());
    QVERIFY(!lookup->isFound());
}

void tst_Controls::lookupF6OpensTheSearch()
{
    TestSession s;
    s.fixtures().sector(QStringLiteral("Posto 1"));
    const int pediatria = s.fixtures().sector(QStringLiteral("Pediatria"));
    s.fixtures().sector(QStringLiteral("Pediatria antiga"), false);
    DialogRecorder recorder;
    Host host;
    auto *lookup = new TQXLockup(s.connection(), sectorLookup());
    host.show(lookup);
    lookup->setFocus();

    QString caption;
    int listed = -1;
    // The handler runs while the search dialog is open modally, so it stores what it sees in
    // captured variables that are compared only after keyClick returns.
    onNextModal([&](QWidget *modal) {
        auto *search = qobject_cast<TQXSearch *>(modal);
        caption = search->windowTitle();
        QTest::keyClicks(search->text(), QStringLiteral("pedia"));
        listed = search->grid()->rowCountShown(); // only the active one
        // Return in the search text accepts the single listed row, whose CODIGO must come back
        // into the lookup along with its name.
        QTest::keyClick(search->text(), Qt::Key_Return);
    });
    QTest::keyClick(lookup->codeEdit(), Qt::Key_F6);
    QCOMPARE(caption, QStringLiteral("Pesquisa de SETOR"));
    QCOMPARE(listed, 1);
    QCOMPARE(lookup->intCode(), pediatria);
    QCOMPARE(lookup->description(), QStringLiteral("Pediatria"));
    // After a choice, focus must be back on the code edit, not on the dialog or the next field.
    QCOMPARE(host.window.focusWidget(), lookup->codeEdit());

    // Esc leaves the field as it was; so does the button's search.
    onNextModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    // The search button opens the same dialog; escaping from it must leave the chosen code in
    // place and raise no message.
    QTest::mouseClick(lookup->searchButton(), Qt::LeftButton);
    QCOMPARE(lookup->intCode(), pediatria);
    QVERIFY(recorder.messages().isEmpty());
}

void tst_Controls::lookupSearchCanBeReplaced()
{
    TestSession s;
    Host host;
    auto *lookup = new TQXLockup(s.connection(), sectorLookup());
    host.show(lookup);
    int calls = 0;
    // A search handler set here replaces the built-in dialog, so F6 only counts a call and no
    // modal opens.
    lookup->setSearchHandler([&] { ++calls; });
    lookup->setFocus();
    QTest::keyClick(lookup->codeEdit(), Qt::Key_F6);
    QCOMPARE(calls, 1);
    lookup->setReadOnly(true);
    QTest::keyClick(lookup->codeEdit(), Qt::Key_F6);
    QCOMPARE(calls, 1); // a read-only field offers no search
}

void tst_Controls::gridCopiesRowsAndReleasesItsQuery()
{
    TestSession s;
    for (const char *name : {"Centro", "Ala B", "Berçário"})
        s.fixtures().sector(QString::fromUtf8(name));
    // Counts the transactions open on this connection in Firebird's monitoring table; it is read
    // before and after load.
    const QString open
        = QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    const int before = s.count(open);
    Host host;
    auto *grid = new TQXGrid;
    // Each column gives field, caption, width and format; the width of 70 is checked below as the
    // real column width.
    grid->setColumns({{QStringLiteral("CODIGO"), QStringLiteral("Código"), 70, GridColumn::Format::Integer},
                      {QStringLiteral("SETOR"), QStringLiteral("Setor"), 200, GridColumn::Format::Text}});
    host.show(grid);
    grid->load(s.connection(), QStringLiteral("SELECT CODIGO, SETOR FROM SETORES ORDER BY CODIGO"));
    QCOMPARE(s.count(open), before); // the rows are copies: no query left open

    QCOMPARE(grid->rowCountShown(), 3);
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Setor"));
    QCOMPARE(grid->columnWidth(0), 70);
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(grid->alternatingRowColors());
    // Row colours come from the two TQXGrid constants, which must differ so the alternation can be
    // seen.
    QCOMPARE(grid->palette().color(QPalette::Base), TQXGrid::CorLinha);
    QCOMPARE(grid->palette().color(QPalette::AlternateBase), TQXGrid::CorLinhaAlternada);
    QVERIFY(TQXGrid::CorLinha != TQXGrid::CorLinhaAlternada);

    QList<int> chosen;
    // chosenRow reports a row index on Return. One Down from the first row gives index 1, the
    // sector created second and thus second in CODIGO order, Ala B.
    connect(grid, &TQXGrid::chosenRow, this, [&](int row) { chosen << row; });
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(chosen, QList<int>({1}));
    QCOMPARE(grid->currentValue(QStringLiteral("SETOR")).toString(), QStringLiteral("Ala B"));

    // A click on a column title sorts the copied rows.
    grid->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    // Sorted ascending by SETOR, the order is Ala B, Berçário, Centro, and value(row, field) is
    // expected to follow that sorted order.
    QCOMPARE(grid->value(0, QStringLiteral("SETOR")).toString(), QStringLiteral("Ala B"));
    QCOMPARE(grid->value(2, QStringLiteral("SETOR")).toString(), QStringLiteral("Centro"));
}

void tst_Controls::copiesFrames()
{
    // The frame starts unchecked with quantity 1 and a disabled spin box limited to 1 to 100;
    // checking the box enables the spin box. Quantidade is also readable as a Qt property, as
    // property() shows.
    TFrameCheckBox impressos(QStringLiteral("Ficha de internação"));
    QVERIFY(!impressos.Checked());
    QCOMPARE(impressos.Quantidade(), 1);
    QVERIFY(!impressos.spinBox()->isEnabled());
    QCOMPARE(impressos.spinBox()->minimum(), 1);
    QCOMPARE(impressos.spinBox()->maximum(), 100);
    impressos.checkBox()->click();
    QVERIFY(impressos.Checked());
    QVERIFY(impressos.spinBox()->isEnabled());
    impressos.setQuantidade(3);
    QCOMPARE(impressos.property("Quantidade").toInt(), 3);
    // Disabling the frame disables the box, the spin box and the frame itself; enabling it again
    // with the box checked restores the spin box.
    impressos.setFrameEnabled(false);
    QVERIFY(!impressos.checkBox()->isEnabled() && !impressos.spinBox()->isEnabled() && !impressos.isEnabled());
    impressos.setFrameEnabled(true);
    QVERIFY(impressos.spinBox()->isEnabled());
    impressos.setNumForm(216);
    QCOMPARE(impressos.NumForm(), 216);

    // TFrameRelCopias keeps fixed object names for its box and spin box, allows up to 10 copies
    // and starts with NumForm 0. Clicking the already checked box unchecks it and disables the
    // spin box again.
    TFrameRelCopias copias(QStringLiteral("Laudo SUS"));
    QCOMPARE(copias.CheckBoxRel()->objectName(), QStringLiteral("CheckBoxRel"));
    QCOMPARE(copias.SpinEditCopias()->objectName(), QStringLiteral("SpinEditCopias"));
    QCOMPARE(copias.SpinEditCopias()->maximum(), 10);
    QCOMPARE(copias.NumForm(), 0);
    QVERIFY(!copias.SpinEditCopias()->isEnabled());
    copias.setChecked(true);
    QVERIFY(copias.SpinEditCopias()->isEnabled());
    copias.setCopias(4);
    QCOMPARE(copias.Copias(), 4);
    copias.CheckBoxRel()->click();
    QVERIFY(!copias.Checked() && !copias.SpinEditCopias()->isEnabled());
}

void tst_Controls::recordSelectionFrame()
{
    TestSession s;
    const int a = s.fixtures().sector(QStringLiteral("Posto 1"));
    const int b = s.fixtures().sector(QStringLiteral("Posto 2"));
    const int inactive = s.fixtures().sector(QStringLiteral("Posto 3"), false);
    DialogRecorder recorder;
    Host host;
    auto *frame = new TFrameRegistrosSelecionados(s.connection(), sectorLookup(), QStringLiteral("Setor"));
    host.show(frame);
    QVERIFY(!frame->lookup()->isEnabled()); // disabled until "only the selected" is chosen
    QVERIFY(!frame->isListOpen());

    // FrameAtivado opens an empty list and puts focus on the lookup's code edit, ready for codes
    // to be typed.
    frame->FrameAtivado();
    QVERIFY(frame->isListOpen() && frame->isListEmpty());
    QCOMPARE(QApplication::focusWidget(), frame->lookup()->codeEdit());
    // Each typed code comes with the message expected after Return, where an empty text means no
    // message. a and b are added, a second a is refused as already chosen, and the inactive sector
    // and the unknown 77 get the lookup's own messages.
    const struct
    {
        int code;
        const char16_t *message;
    } typed[] = {
        {a, u""},
        {b, u""},
        {a, u"Este registro já foi selecionado, verifique!"},
        {inactive, u"Este setor encontra-se desativado, verifique!"},
        {77, u"Setor não cadastrado"},
    };
    for (const auto &t : typed) {
        recorder.clear();
        QTest::keyClicks(frame->lookup()->codeEdit(), QString::number(t.code));
        QTest::keyClick(frame->lookup()->codeEdit(), Qt::Key_Return);
        QCOMPARE(recorder.lastText(), QStringView(t.message).toString());
        // Focus stays on the code edit after every entry, whether accepted or refused, so codes
        // can be typed one after another.
        QCOMPARE(QApplication::focusWidget(), frame->lookup()->codeEdit());
        frame->lookup()->clear();
    }
    // Only a and b were kept, in the order they were typed; the grid shows their names under
    // DESCRICAO.
    QCOMPARE(frame->codes(), QVariantList({a, b}));
    QCOMPARE(frame->grid()->value(1, QStringLiteral("DESCRICAO")).toString(), QStringLiteral("Posto 2"));

    // GetSQLCondition builds a parameterised IN with one placeholder per chosen code, prefixed by
    // the given alias and field, with the values in the same order.
    const SqlCondition condition = frame->GetSQLCondition(QStringLiteral("PP"), QStringLiteral("CD_SETOR"));
    QCOMPARE(condition.sql, QStringLiteral("PP.CD_SETOR IN (?, ?)"));
    QCOMPARE(condition.values, QVariantList({a, b}));

    frame->grid()->setFocus();
    frame->grid()->setCurrentRowIndex(0);
    // Delete removes the grid's current row, here row 0, which holds a.
    QTest::keyClick(frame->grid(), Qt::Key_Delete);
    QCOMPARE(frame->codes(), QVariantList({b}));
    frame->FrameDesativado();
    QVERIFY(!frame->grid()->isEnabled());
    QCOMPARE(frame->codes(), QVariantList({b})); // the chosen records stay
}

void tst_Controls::checkSequenceStopsAtTheFirstFailure()
{
    DialogRecorder recorder;
    Host host;
    auto *tabs = new QTabWidget;
    auto *first = new QLineEdit(QStringLiteral("ok"));
    auto *second = new QLineEdit(QStringLiteral("texto"));
    tabs->addTab(first, QStringLiteral("Um"));
    tabs->addTab(second, QStringLiteral("Dois"));
    host.show(tabs);
    host.after->setFocus();

    bool thirdAsked = false;
    CheckSequence checks(&host.window, QStringLiteral("Dados inconsistentes!"), Dialogs::Icon::Information);
    // The checks run in the order they are chained. failIf fails when its lambda returns true, and
    // problem fails when its lambda returns a non-empty text, which becomes the message. The first
    // check passes because first holds ok, the second fails on texto, and the third must never be
    // evaluated.
    checks.failIf([&] { return first->text().isEmpty(); }, QStringLiteral("Informe o primeiro!"), first)
        .problem([&] { return second->text() == u"texto" ? QStringLiteral("O segundo é inválido!") : QString(); },
                 second)
        .failIf(
            [&] {
                thirdAsked = true;
                return true;
            },
            QStringLiteral("Nunca chega aqui"), first);
    // run returns false and shows a single message with the sequence's title and icon. It then
    // brings the failing field's tab forward, focuses the field and selects its text.
    QVERIFY(!checks.run());
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), QStringLiteral("O segundo é inválido!"));
    QCOMPARE(recorder.messages().first().title, QStringLiteral("Dados inconsistentes!"));
    QCOMPARE(recorder.messages().first().icon, Dialogs::Icon::Information);
    QVERIFY(!thirdAsked);
    QCOMPARE(tabs->currentIndex(), 1); // the field's page came forward
    QCOMPARE(QApplication::focusWidget(), second);
    QCOMPARE(second->selectedText(), QStringLiteral("texto"));

    second->setText(QStringLiteral("bom"));
    recorder.clear();
    // Built with the window only, a sequence whose checks all pass returns true and shows nothing.
    CheckSequence passing(&host.window);
    passing.failIf([] { return false; }, QStringLiteral("x"), first);
    QVERIFY(passing.run());
    QVERIFY(recorder.messages().isEmpty());
}

void tst_Controls::baseScreenDataHelpers()
{
    TestSession s;
    const int sector = s.fixtures().sector(QStringLiteral("Posto 1"));
    DialogRecorder recorder;
    TfrmModeloMdiChild screen(s.session());
    // The buffer reads one SETORES row keyed by CODIGO, and the key values given to
    // SetaEstadoRegistro are expected to fill its placeholder.
    RecordBuffer buffer(s.connection(), QStringLiteral("SELECT CODIGO, SETOR FROM SETORES WHERE CODIGO = ?"),
                        QStringLiteral("SETORES"), {QStringLiteral("CODIGO")});
    buffer.setLog(&s.services().log);
    screen.registerBuffers({&buffer});

    // For an existing key, SetaEstadoRegistro returns true and leaves the buffer in Edit. For a
    // missing key it returns false and the third argument picks the state: 0 leaves Browse, while
    // 1 starts Insert with the key already filled in, as CODIGO 500 shows.
    QVERIFY(TfrmModeloMdiChild::SetaEstadoRegistro(buffer, {sector}));
    QCOMPARE(buffer.state(), RecordBuffer::State::Edit);
    QVERIFY(!TfrmModeloMdiChild::SetaEstadoRegistro(buffer, {500}, 0));
    QCOMPARE(buffer.state(), RecordBuffer::State::Browse);
    QVERIFY(!TfrmModeloMdiChild::SetaEstadoRegistro(buffer, {500}, 1));
    QCOMPARE(buffer.state(), RecordBuffer::State::Insert);
    QCOMPARE(buffer.value(QStringLiteral("CODIGO")).toInt(), 500);

    // A refusal of the database is told in plain words; nothing is written.
    buffer.setValue(QStringLiteral("CODIGO"), sector);
    buffer.setValue(QStringLiteral("SETOR"), QStringLiteral("Duplicado"));
    QVERIFY(!screen.GravarRegistro(buffer));
    // Writing the existing sector's code collides with its key, so GravarRegistro returns false.
    // The same buffer can be written again: with 500 the write succeeds and the table holds two
    // sectors.
    QCOMPARE(recorder.lastText(), QStringLiteral("Já existe um registro com este código, verifique!"));
    buffer.setValue(QStringLiteral("CODIGO"), 500);
    QVERIFY(screen.GravarRegistro(buffer));
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM SETORES")), 2);

    // Yes/No questions default to No.
    QVERIFY(!screen.askToConfirm(QStringLiteral("Tem certeza?")));
    // answer sets the reply the recorder gives to the next question, turning the default No into
    // Yes.
    recorder.answer({Dialogs::Answer::Yes});
    QVERIFY(screen.askToConfirm(QStringLiteral("Tem certeza?")));

    // AppendTabelas puts each listed buffer into Insert, and FecharTabelas closes each of them.
    TfrmModeloMdiChild::AppendTabelas({&buffer});
    QCOMPARE(buffer.state(), RecordBuffer::State::Insert);
    TfrmModeloMdiChild::FecharTabelas({&buffer});
    QVERIFY(!buffer.isOpen());
}

void tst_Controls::gridColumnsNeverCutTheirCaptions()
{
    Host host;
    auto *grid = new TQXGrid;
    grid->setColumns({{QStringLiteral("DT_ALTA"), QStringLiteral("Dt. Alta"), 20, GridColumn::Format::Date},
                      {QStringLiteral("NM_PACIENTE"), QStringLiteral("Paciente"), 300, GridColumn::Format::Text},
                      {QStringLiteral("X"), QStringLiteral("Fim"), 80, GridColumn::Format::Text}});
    host.show(grid);
    QHeaderView *header = grid->horizontalHeader();
    // A width of 20 is too narrow for Dt. Alta, so the grid must widen the column beyond the
    // caption's text width.
    QVERIFY(grid->columnWidth(0) > header->fontMetrics().horizontalAdvance(QStringLiteral("Dt. Alta")));
    QCOMPARE(grid->columnWidth(1), 300); // wide enough already: kept
    // Sorted by the column, its mark beside it, the caption still whole.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 4, header->height() / 2));
    QVERIFY(header->isSortIndicatorShown());
    // With the sort mark shown, the header's size hint for the column must still fit within its
    // width.
    QVERIFY2(header->sectionSizeHint(0) <= grid->columnWidth(0),
             qPrintable(QStringLiteral("%1 > %2").arg(header->sectionSizeHint(0)).arg(grid->columnWidth(0))));
}

// Two groups of one screen, with labels of different lengths, and a form
// layout beside them: every field starts at the same x.
void tst_Controls::labelColumnsLineUpAcrossGroups()
{
    QWidget screen;
    auto *layout = new QVBoxLayout(&screen);
    QList<QLineEdit *> fields;
    for (const QString &caption : {QStringLiteral("Nome:"), QStringLiteral("Data de nascimento do paciente:")}) {
        auto *group = new QGroupBox(caption, &screen);
        auto *grid = new QGridLayout(group);
        auto *field = new QLineEdit(group);
        // Each group places its label at column 0 and its field at column 1 of its own grid, so
        // without alignment a field's x would depend on its own label's width.
        grid->addWidget(new QLabel(caption, group), 0, 0, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(field, 0, 1);
        grid->addWidget(new QCheckBox(QStringLiteral("Uma caixa que ocupa as duas colunas da grade"), group), 1, 0, 1,
                        2);
        layout->addWidget(group);
        fields << field;
    }
    auto *group = new QGroupBox(QStringLiteral("Outro"), &screen);
    auto *form = new QFormLayout(group);
    auto *field = new QLineEdit(group);
    form->addRow(QStringLiteral("Mãe:"), field);
    layout->addWidget(group);
    fields << field;

    // alignLabelColumns is called before show, and the test expects it to align both the grid
    // layouts and the form layout.
    FormLayout::alignLabelColumns(&screen);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // Positions are mapped into the screen's coordinates because every field sits in a different
    // group.
    const int x = fields.first()->mapTo(&screen, QPoint(0, 0)).x();
    for (QLineEdit *f : std::as_const(fields))
        QCOMPARE(f->mapTo(&screen, QPoint(0, 0)).x(), x);
}

CORVALIS_TEST_MAIN(tst_Controls)
#include "tst_Controls.moc"
