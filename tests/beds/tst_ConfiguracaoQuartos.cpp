// The two room configuration screens as the desk uses them: the room-items
// screen refused to a user without the right, an item added, edited and
// deleted from the list, its checks with their focus; the daily rates
// added, a value of 0 accepted, and "Excluir" removing the row selected in
// the grid even when the insurer field shows another one.

#include "DialogRecorder.h"
#include "ScreenTestHelpers.h"
#include "TestMain.h"
#include "TestSession.h"

#include "RoomItems.h"
#include "RoomTypeRates.h"
#include "TfrmConfValorTipoQuarto.h"
#include "TfrmConfigItensPorQuarto.h"
#include "auth/UserDirectory.h"
#include "db/Connection.h"
#include "services/Session.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXNumberEdit.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

template<typename Screen> std::unique_ptr<Screen> abrir(Session &session)
{
    auto w = std::make_unique<Screen>(session);
    // Without this, a screen that closes itself would delete the widget still held by the
    // unique_ptr, and the unique_ptr would delete it a second time when the test ends.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    showActive(w.get());
    return w;
}

// Types a code into a lookup and runs its search, as a clerk leaving the field would; the lookup
// then shows the record's description, so code 1 gives "Televisor".
void digitar(TQXLockup *lookup, int codigo)
{
    lookup->setCode(codigo);
    lookup->FindRecord();
}

// Shared data for these tests: one sector "Posto A", room 10 with 2 beds, and two room items, code
// 1 priced 12.50 and code 2 priced 30.
struct Quartos
{
    // The tests depend on item codes 1 and 2 and their prices; the totals checked later are
    // computed from these values.
    Quartos()
        : f(s.fixtures())
    {
        Connection &c = s.connection();
        setor = f.sector(QStringLiteral("Posto A"));
        f.room(10, setor, 2);
        c.execute(QStringLiteral("INSERT INTO INT_ITEM_QUARTO (CD_ITEM_QUARTO, NM_ITEM_QUARTO, VL_ITEM_QUARTO) "
                                 "VALUES (1, 'Televisor', 12.50)"));
        c.execute(QStringLiteral("INSERT INTO INT_ITEM_QUARTO (CD_ITEM_QUARTO, NM_ITEM_QUARTO, VL_ITEM_QUARTO) "
                                 "VALUES (2, 'Poltrona', 30)"));
    }

    DialogRecorder dialogs;
    TestSession s;
    // f is initialised from s.fixtures(), and members are built in declaration order, so s must
    // stay declared before f.
    Fixtures f;
    // Sector code from the fixtures, compared later with the text of edtCD_SETOR.
    int setor = 0;
};

} // namespace

class tst_ConfiguracaoQuartos : public QObject
{
    Q_OBJECT
private slots:
    void roomItemsNeedTheRight();
    void anItemIsAddedEditedAndDeleted();
    void theChecksOfOkFocusTheirField_data();
    void theChecksOfOkFocusTheirField();
    void ratesAreAddedAndTheSelectedRowDeleted();
    void aNegativeRateIsRefused();
};

// A user created with the last argument false opens the items screen in a session of its own; the
// screen must refuse on opening, show SemPermissao and close.
void tst_ConfiguracaoQuartos::roomItemsNeedTheRight()
{
    Quartos q;
    const int codigo = UserDirectory(q.s.connection())
                           .createUser(QStringLiteral("recepcao"), QStringLiteral("senha-da-recepcao"), false);
    Session recepcao(q.s.session().conecta(), UserDirectory(q.s.connection()).find(codigo));
    // A QPointer rather than a unique_ptr, because the screen goes away on its own; the QPointer
    // becomes null once the widget is destroyed, which is what the last check waits for.
    QPointer<TfrmConfigItensPorQuarto> tela = new TfrmConfigItensPorQuarto(recepcao);
    tela->show();
    QVERIFY(tela->refusedOnOpening());
    QCOMPARE(q.dialogs.lastText(), RoomItems::SemPermissao);
    // QTRY_VERIFY keeps processing events while it polls, so a deletion that happens later in the
    // event loop still satisfies the check.
    QTRY_VERIFY(!tela); // it closes itself
}

void tst_ConfiguracaoQuartos::anItemIsAddedEditedAndDeleted()
{
    Quartos q;
    auto tela = abrir<TfrmConfigItensPorQuarto>(q.s.session());
    QCOMPARE(tela->windowTitle(), QStringLiteral("Configura itens por quarto"));
    digitar(tela->room(), 10);
    QCOMPARE(tela->shown("edtNM_QUARTO"), QStringLiteral("Quarto 10"));
    QCOMPARE(tela->shown("edtSETOR"), QStringLiteral("Posto A"));
    QCOMPARE(tela->shown("edtCD_SETOR"), QString::number(q.setor));
    // The grid is still empty, so delete starts disabled and is enabled only once a row exists.
    QVERIFY(!tela->deleteAction()->isEnabled());

    digitar(tela->item(), 1);
    QCOMPARE(tela->item()->description(), QStringLiteral("Televisor"));
    tela->quantity()->setText(QStringLiteral("2"));
    click(tela.get(), "btnOK");
    QVERIFY(q.dialogs.messages().isEmpty());
    QCOMPARE(tela->grid()->rowCountShown(), 1);
    // The total is price times quantity: 12.50 × 2 = 25.0.
    QCOMPARE(tela->grid()->value(0, QStringLiteral("VL_TOTAL")).toDouble(), 25.0);
    // After a successful OK the item lookup is cleared and gets the focus back, ready for the next
    // item.
    QVERIFY(tela->item()->codeEdit()->text().isEmpty());
    QCOMPARE(focused(), QStringLiteral("QXLkpCD_ITEM_QUARTO"));
    QVERIFY(tela->deleteAction()->isEnabled());

    // Choosing the item again shows its quantity; OK changes it.
    digitar(tela->item(), 1);
    // Item 1 is already in the grid, so its quantity is loaded and the next OK updates that row
    // instead of adding another.
    QCOMPARE(tela->quantity()->text(), QStringLiteral("2"));
    tela->quantity()->setText(QStringLiteral("3"));
    click(tela.get(), "btnOK");
    digitar(tela->item(), 2);
    // Item 2 is not configured yet, so the quantity starts empty.
    QVERIFY(tela->quantity()->text().isEmpty());
    tela->quantity()->setText(QStringLiteral("1"));
    click(tela.get(), "btnOK");
    QCOMPARE(tela->grid()->rowCountShown(), 2);
    // Two rows, not three: the second OK on item 1 changed row 0 from quantity 2 to 3.
    QCOMPARE(tela->grid()->value(0, QStringLiteral("QUANTIDADE")).toInt(), 3);

    // Deleting asks first; No keeps the row, Yes removes the selected one.
    tela->grid()->setCurrentRowIndex(1);
    // The recorder gives No to the next question, so the row count must stay at 2.
    q.dialogs.answer({Dialogs::Answer::No});
    tela->deleteAction()->trigger();
    QCOMPARE(q.dialogs.lastText(), RoomItems::PerguntaExcluir);
    QCOMPARE(tela->grid()->rowCountShown(), 2);
    // Yes removes the row at index 1, which is Poltrona, and leaves Televisor as the only row.
    q.dialogs.answer({Dialogs::Answer::Yes});
    tela->deleteAction()->trigger();
    QCOMPARE(tela->grid()->rowCountShown(), 1);
    QCOMPARE(tela->grid()->value(0, QStringLiteral("NM_ITEM_QUARTO")).toString(), QStringLiteral("Televisor"));
}

// Each row leaves one required input missing or invalid and names the expected message and the
// objectName that must receive focus; a code of 0 means that lookup is not touched.
void tst_ConfiguracaoQuartos::theChecksOfOkFocusTheirField_data()
{
    QTest::addColumn<int>("room");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("focusFor");
    QTest::newRow("no room") << 0 << 1 << "1" << RoomItems::InformeQuarto << "QXLkpCD_QUARTO";
    QTest::newRow("no item") << 10 << 0 << "1" << RoomItems::InformeItem << "QXLkpCD_ITEM_QUARTO";
    QTest::newRow("quantity 0") << 10 << 1 << "0" << RoomItems::InformeQuantidade << "edtQUANTIDADE";
    // An empty quantity gets the same message and focus as a quantity of 0.
    QTest::newRow("no quantity") << 10 << 1 << "" << RoomItems::InformeQuantidade << "edtQUANTIDADE";
}

void tst_ConfiguracaoQuartos::theChecksOfOkFocusTheirField()
{
    QFETCH(int, room);
    QFETCH(int, item);
    QFETCH(QString, quantity);
    QFETCH(QString, mensagem);
    QFETCH(QString, focusFor);
    Quartos q;
    auto tela = abrir<TfrmConfigItensPorQuarto>(q.s.session());
    // Only positive codes are typed, so a 0 in the data leaves the lookup empty.
    if (room > 0)
        digitar(tela->room(), room);
    if (item > 0)
        digitar(tela->item(), item);
    tela->quantity()->setText(quantity);
    click(tela.get(), "btnOK");
    QCOMPARE(q.dialogs.lastText(), mensagem);
    QCOMPARE(focused(), focusFor);
    // A refused OK writes nothing to INT_CONFIG_QUARTO.
    QCOMPARE(q.s.count(QStringLiteral("SELECT COUNT(*) FROM INT_CONFIG_QUARTO")), 0);
}

// Two insurers for the type Apartamento; Unimed gets 1.250,50 and SUS keeps the default 0,00,
// which must be accepted.
void tst_ConfiguracaoQuartos::ratesAreAddedAndTheSelectedRowDeleted()
{
    Quartos q;
    const int apto = q.f.roomType(QStringLiteral("Apartamento"));
    const int unimed = q.f.insurer(QStringLiteral("Unimed"), false);
    const int sus = q.f.insurer(QStringLiteral("SUS"), true);
    auto tela = abrir<TfrmConfValorTipoQuarto>(q.s.session());
    QCOMPARE(tela->windowTitle(), QStringLiteral("Configuração de valor por tipo de aposento"));
    digitar(tela->roomType(), apto);
    // Once a room type is chosen, focus moves to the insurer lookup and the value starts at 0,00.
    QCOMPARE(focused(), QStringLiteral("QXLkpCD_CONVENIO"));
    QCOMPARE(tela->value()->text(), QStringLiteral("0,00"));
    digitar(tela->insurer(), unimed);
    // Typed with dot grouping and a decimal comma; "1.250,50" reads back from the grid as 1250.5.
    tela->value()->setText(QStringLiteral("1.250,50"));
    click(tela.get(), "btnAdicionar");
    digitar(tela->insurer(), sus);
    click(tela.get(), "btnAdicionar"); // a rate of 0 is accepted
    QVERIFY(q.dialogs.messages().isEmpty());
    QCOMPARE(tela->grid()->rowCountShown(), 2);
    // The insurer lookup is cleared after each add.
    QVERIFY(tela->insurer()->codeEdit()->text().isEmpty());

    // The grid is ordered by insurer name: SUS, then Unimed.
    QCOMPARE(tela->grid()->value(1, QStringLiteral("VALOR")).toDouble(), 1250.5);
    tela->grid()->setCurrentRowIndex(1);
    // Edit loads the selected row back into the fields, so the insurer code and the value come
    // back exactly as they were entered.
    tela->editAction()->trigger();
    QCOMPARE(tela->insurer()->intCode(), unimed);
    QCOMPARE(tela->value()->text(), QStringLiteral("1.250,50"));

    // The clerk selects the SUS row while the field still shows Unimed.
    tela->grid()->setCurrentRowIndex(0);
    q.dialogs.answer({Dialogs::Answer::Yes});
    tela->deleteAction()->trigger();
    QCOMPARE(q.dialogs.lastText(), RoomTypeRates::PerguntaExcluir);
    // The question also carries TituloExcluir as its title.
    QCOMPARE(q.dialogs.messages().last().title, RoomTypeRates::TituloExcluir);
    QCOMPARE(tela->grid()->rowCountShown(), 1);
    QCOMPARE(tela->grid()->value(0, QStringLiteral("CD_CONVENIO")).toInt(), unimed);
}

// Checks run in order: first the room type, with focus on its lookup, then a value of at least
// zero, with focus on edtVALOR; after both refusals INT_TIPO_QUARTO_VALOR is still empty.
void tst_ConfiguracaoQuartos::aNegativeRateIsRefused()
{
    Quartos q;
    const int apto = q.f.roomType(QStringLiteral("Apartamento"));
    const int unimed = q.f.insurer(QStringLiteral("Unimed"), false);
    auto tela = abrir<TfrmConfValorTipoQuarto>(q.s.session());
    // Nothing is chosen yet, so the first check to fail is the room type.
    click(tela.get(), "btnAdicionar");
    QCOMPARE(q.dialogs.lastText(), QStringLiteral("É necessário informar um tipo de aposento, verifique!"));
    QCOMPARE(focused(), QStringLiteral("QXLkpCD_TP_QUARTO"));
    digitar(tela->roomType(), apto);
    digitar(tela->insurer(), unimed);
    tela->value()->setText(QStringLiteral("-5,00"));
    click(tela.get(), "btnAdicionar");
    QCOMPARE(q.dialogs.lastText(), QStringLiteral("O campo valor deve ser maior ou igual a zero(0), verifique!"));
    QCOMPARE(q.dialogs.messages().last().title, QStringLiteral("Valor!"));
    QCOMPARE(focused(), QStringLiteral("edtVALOR"));
    QCOMPARE(q.s.count(QStringLiteral("SELECT COUNT(*) FROM INT_TIPO_QUARTO_VALOR")), 0);
}

CORVALIS_TEST_MAIN(tst_ConfiguracaoQuartos)
#include "tst_ConfiguracaoQuartos.moc"
