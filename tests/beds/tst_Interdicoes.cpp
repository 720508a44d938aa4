// The two interdiction screens as the desk uses them: a room interdicted
// after its question, a No that writes nothing, an empty choice refused, a
// bed under the room refused on ending, the room ended with its beds, and
// the codes locked while an interdiction is loaded.

#include "DialogRecorder.h"
#include "TestMain.h"
#include "TestSession.h"

#include "EndInterdiction.h"
#include "InterdictionFields.h"
#include "StartInterdiction.h"
#include "TfrmInterdicoes.h"
#include "TfrmInterdicoesFinaliza.h"
#include "db/Connection.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Shows the screen and waits for it to become active; the wait's result is discarded, so a screen
// that never activates does not stop the test here. WA_DeleteOnClose is turned off so ownership
// stays with the unique_ptr.
template<typename Screen> std::unique_ptr<Screen> abrir(TestSession &s)
{
    auto w = std::make_unique<Screen>(s.session());
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->activateWindow();
    (void)QTest::qWaitForWindowActive(w.get());
    return w;
}

// Fills the fields the way a clerk would. setCurrentIndex does not emit activated, so the signal
// is emitted by hand for the screen to react to the type, for example the status label changing to
// QUARTO for index 1.
void choose(InterdictionFields *campos, int tipo, const QString &quarto, const QString &leito = {})
{
    campos->type()->setCurrentIndex(tipo);
    emit campos->type()->activated(tipo);
    campos->room()->setText(quarto);
    campos->bed()->setText(leito);
}

// Posto A: room 10 with beds 1 and 2.
struct Desk
{
    Desk()
    {
        Fixtures f = s.fixtures();
        f.room(10, f.sector(QStringLiteral("Posto A")), 2);
    }

    // Counts interdictions with no end date; with room 10 and its 2 beds interdicted this reads 3.
    int abertas() { return s.count(QStringLiteral("SELECT COUNT(*) FROM INT_INTERDICOES WHERE DT_FIM IS NULL")); }

    DialogRecorder dialogs;
    TestSession s;
};

} // namespace

class tst_Interdicoes : public QObject
{
    Q_OBJECT
private slots:
    void interdictsARoomAfterItsQuestion();
    void answeringNoWritesNothing();
    void anEmptyChoiceIsRefused();
    void endsARoomWithItsBedsButNotABedUnderIt();
};

// Index 1 is a room interdiction: saving asks PerguntaQuarto exactly once, a Yes leaves 3 open
// rows, and the fields are cleared.
void tst_Interdicoes::interdictsARoomAfterItsQuestion()
{
    Desk d;
    auto tela = abrir<TfrmInterdicoes>(d.s);
    QCOMPARE(tela->findChild<QLabel *>(QStringLiteral("lblStatus"))->text(), QStringLiteral("Interdição de LEITOS."));
    choose(tela->fields(), 1, QStringLiteral("10"));
    QCOMPARE(tela->findChild<QLabel *>(QStringLiteral("lblStatus"))->text(), QStringLiteral("Interdição de QUARTO."));
    d.dialogs.answer({Dialogs::Answer::Yes});
    tela->btnGravarClick();
    QCOMPARE(d.dialogs.messages().size(), 1);
    QCOMPARE(d.dialogs.messages().first().text, StartInterdiction::PerguntaQuarto);
    QCOMPARE(d.abertas(), 3);
    // A blank interdiction is ready again.
    QCOMPARE(tela->fields()->type()->currentIndex(), -1);
    QVERIFY(tela->fields()->room()->text().isEmpty());
}

// Answering No to the question writes nothing and puts focus back on the type combo.
void tst_Interdicoes::answeringNoWritesNothing()
{
    Desk d;
    auto tela = abrir<TfrmInterdicoes>(d.s);
    choose(tela->fields(), 1, QStringLiteral("10"));
    d.dialogs.answer({Dialogs::Answer::No});
    tela->btnGravarClick();
    QCOMPARE(d.abertas(), 0);
    QCOMPARE(QApplication::focusWidget(), tela->fields()->type());
}

// Type 0 with no room or bed is refused; QVERIFY2 prints the actual message if the prefix does not
// match.
void tst_Interdicoes::anEmptyChoiceIsRefused()
{
    Desk d;
    auto tela = abrir<TfrmInterdicoes>(d.s);
    choose(tela->fields(), 0, QString());
    tela->btnGravarClick();
    QVERIFY2(d.dialogs.lastText().startsWith(QStringLiteral("Escolha o quarto e o leito")),
             qPrintable(d.dialogs.lastText()));
    QCOMPARE(d.abertas(), 0);
}

void tst_Interdicoes::endsARoomWithItsBedsButNotABedUnderIt()
{
    Desk d;
    {
        auto inicio = abrir<TfrmInterdicoes>(d.s);
        choose(inicio->fields(), 1, QStringLiteral("10"));
        d.dialogs.answer({Dialogs::Answer::Yes});
        inicio->btnGravarClick();
    }
    QCOMPARE(d.abertas(), 3);
    auto tela = abrir<TfrmInterdicoesFinaliza>(d.s);
    // The end is two minutes after now; fimEm writes it as text into the end date and time fields.
    const QDateTime fim = QDateTime::currentDateTime().addSecs(120);
    const auto fimEm = [&] {
        tela->findChild<QLineEdit *>(QStringLiteral("edtDataFim"))->setText(fim.toString(QStringLiteral("dd/MM/yyyy")));
        tela->findChild<QLineEdit *>(QStringLiteral("edtHoraFim"))->setText(fim.toString(QStringLiteral("HH:mm")));
    };

    // A bed of the interdicted room.
    choose(tela->fields(), 0, QStringLiteral("10"), QStringLiteral("1"));
    // Loading bed 1 of room 10 locks the type combo and shows the room together with its sector.
    tela->loadRoom();
    QVERIFY(tela->isLoaded());
    QVERIFY(!tela->fields()->type()->isEnabled());
    QCOMPARE(tela->fields()->roomSector()->text().endsWith(QStringLiteral(" - Posto A")), true);
    // The codes are locked while it is loaded.
    d.dialogs.clear();
    // A key typed into the room code while loaded is refused with a message instead of being
    // applied.
    QTest::keyClick(tela->fields()->room(), Qt::Key_5);
    QCOMPARE(d.dialogs.lastText(),
             QStringLiteral("Para efetuar esta alteração, é necessário cancelar o encerramento, verifique!"));
    fimEm();
    // A bed cannot be ended while its room stays interdicted, so all 3 rows remain open.
    tela->btnConfirmarClick();
    QVERIFY2(d.dialogs.lastText().startsWith(
                 QStringLiteral("É impossível encerrar a interdição deste leito, pois seu quarto")),
             qPrintable(d.dialogs.lastText()));
    QCOMPARE(d.abertas(), 3);

    // The room with its beds.
    d.dialogs.answer({Dialogs::Answer::Yes});
    // Cancel, answered Yes, unloads the interdiction so another one can be chosen.
    tela->btnCancelarClick();
    QVERIFY(!tela->isLoaded());
    choose(tela->fields(), 1, QStringLiteral("10"));
    tela->loadRoom();
    // With chkLeitosDoQuarto checked, confirming ends the room and its beds together, leaving 0
    // open rows.
    tela->findChild<QCheckBox *>(QStringLiteral("chkLeitosDoQuarto"))->setChecked(true);
    fimEm();
    d.dialogs.answer({Dialogs::Answer::Yes});
    tela->btnConfirmarClick();
    QCOMPARE(d.dialogs.lastText(), EndInterdiction::MensagemSucesso);
    QCOMPARE(d.abertas(), 0);
    QVERIFY(!tela->isLoaded());
}

CORVALIS_TEST_MAIN(tst_Interdicoes)
#include "tst_Interdicoes.moc"
