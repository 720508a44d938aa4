/*
 * Tests ErrorBoundary::connect, which wraps a handler so that an exception it throws is shown as a
 * message dialog and does not escape the signal emission. A DialogRecorder collects the dialogs,
 * and a small Screen widget supplies a member-function slot alongside the lambda handlers. The
 * cases check which icon each kind of exception gets, that other handlers of the same signal still
 * run, and that signal arguments reach both kinds of handler.
 */
#include "DialogRecorder.h"
#include "TestMain.h"

#include "db/DatabaseError.h"
#include "services/OperacaoRecusada.h"
#include "ui/ErrorBoundary.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

using namespace corvalis;
using namespace corvalis::test;

class tst_ErrorBoundary : public QObject
{
    Q_OBJECT
private slots:
    void aFailingHandlerIsToldAndStopsThere_data();
    void aFailingHandlerIsToldAndStopsThere();
    void signalArgumentsReachTheHandler();
};

namespace {

// A screen with a slot of its own, connected through the boundary.
class Screen : public QWidget
{
public:
    QString typed;
    void textTyped(const QString &text) { typed = text; }
};

} // namespace

// Each row names the failure to throw, the expected icon as an int and the start of the expected
// text. DatabaseError and any other exception are expected to show an error, while
// OperacaoRecusada shows a warning with the refusal's own text.
void tst_ErrorBoundary::aFailingHandlerIsToldAndStopsThere_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("text");
    QTest::newRow("database") << "database" << int(Dialogs::Icon::Error) << "Falha ao gravar";
    QTest::newRow("refusal") << "refusal" << int(Dialogs::Icon::Warning) << "Informe o leito!";
    QTest::newRow("anything else") << "other" << int(Dialogs::Icon::Error) << "quebrou";
}

void tst_ErrorBoundary::aFailingHandlerIsToldAndStopsThere()
{
    QFETCH(QString, failure);
    QFETCH(int, icon);
    QFETCH(QString, text);
    DialogRecorder recorder;
    Screen screen;
    auto *button = new QPushButton(&screen);
    int after = 0;
    ErrorBoundary::connect(button, &QPushButton::clicked, &screen, [&] {
        if (failure == u"database")
            throw DatabaseError(QStringLiteral("Falha ao gravar"), DatabaseError::Kind::Statement,
                                QStringLiteral("lock conflict on no wait transaction"));
        if (failure == u"refusal")
            throw OperacaoRecusada(Recusa::warning(QStringLiteral("Informe o leito!"), Recusa::Campo::Leito));
        throw std::runtime_error("quebrou");
    });
    // A second handler of the same click still runs: the first one's
    // failure stopped at its own boundary.
    QObject::connect(button, &QPushButton::clicked, &screen, [&] { ++after; });
    button->click();
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(int(recorder.messages().first().icon), icon);
    // Only the start of the text is compared, so anything the boundary appends after the
    // exception's message does not fail the row.
    QVERIFY2(recorder.lastText().startsWith(text), qPrintable(recorder.lastText()));
    QCOMPARE(after, 1);
}

void tst_ErrorBoundary::signalArgumentsReachTheHandler()
{
    DialogRecorder recorder;
    Screen screen;
    auto *edit = new QLineEdit(&screen);
    QString byLambda;
    // A lambda taking the signal's QString and a member function of the receiver are both
    // accepted, and each must receive the text as typed, ab, with no dialog shown.
    ErrorBoundary::connect(edit, &QLineEdit::textEdited, &screen, [&](const QString &text) { byLambda = text; });
    ErrorBoundary::connect(edit, &QLineEdit::textEdited, &screen, &Screen::textTyped);
    QTest::keyClicks(edit, QStringLiteral("ab"));
    QCOMPARE(byLambda, QStringLiteral("ab"));
    QCOMPARE(screen.typed, QStringLiteral("ab"));
    QVERIFY(recorder.messages().isEmpty());
}

CORVALIS_TEST_MAIN(tst_ErrorBoundary)
#include "tst_ErrorBoundary.moc"
