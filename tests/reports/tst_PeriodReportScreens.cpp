// The period report screens as the desk uses them: the rooms-and-beds panel
// (a room and a bed are required, a pair is chosen once, codes typed by hand
// in the discharge screen need the search's "code | name" form), and
// dimensions left on "only selected" with nothing chosen printing as "all".

#include "DialogRecorder.h"
#include "ReportOutputRecorder.h"
#include "ReportRadioGroup.h"
#include "ReportScreens.h"
#include "RoomBedSelection.h"
#include "TestMain.h"
#include "TestSession.h"
#include "TfrmRelAltasObitosPeriodo.h"
#include "TfrmRelInternacoesPeriodo.h"
#include "ui/ScreenRegistry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

class tst_PeriodReportScreens : public QObject
{
    Q_OBJECT

private slots:
    // The screens are registered once for the whole run; each test then builds its screen
    // directly.
    void initTestCase() { registerReportScreens(); }
    // A new session per test function and data row keeps selections and dialogs from leaking
    // between them.
    void init() { m_db = std::make_unique<TestSession>(); }
    void cleanup() { m_db.reset(); }

    // descriptions picks the discharge screen, which wants the search's "code | name" form. The
    // admissions screen takes bare codes.
    void roomAndBedPairs_data()
    {
        QTest::addColumn<bool>("descriptions");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("bed");
        QTest::addColumn<QString>("message");
        QTest::newRow("codes") << false << u"101"_qs << u"2"_qs << QString();
        QTest::newRow("no room") << false << QString() << u"2"_qs << u"É necessário informar um quarto, verifique!"_qs;
        QTest::newRow("bed 0") << false << u"101"_qs << u"0"_qs << u"É necessário informar um leito, verifique!"_qs;
        QTest::newRow("searched") << true << u"101 | Quarto 101"_qs << u"2 | Leito 2"_qs << QString();
        // A bare room code typed into the discharge screen is refused as if no room were given.
        QTest::newRow("typed without bar")
            << true << u"101"_qs << u"2 | Leito 2"_qs << u"É necessário informar um quarto, verifique!"_qs;
    }

    void roomAndBedPairs()
    {
        QFETCH(bool, descriptions);
        QFETCH(QString, room);
        QFETCH(QString, bed);
        QFETCH(QString, message);
        // The recorder collects message dialogs; lastText is compared with an empty text when the
        // test expects no message.
        DialogRecorder dialogs;
        std::unique_ptr<PeriodSelectionScreen> screen;
        if (descriptions)
            screen = std::make_unique<TfrmRelAltasObitosPeriodo>(m_db->session());
        else
            screen = std::make_unique<TfrmRelInternacoesPeriodo>(m_db->session());
        RoomBedSelection *rooms = screen->roomsAndBeds();
        QVERIFY(!rooms->roomField()->isEnabled()); // the panel starts disabled
        // Item 1 of the radio group enables the room and bed fields.
        rooms->radio()->setItemIndex(1);
        QVERIFY(rooms->roomField()->isEnabled());
        rooms->roomField()->setText(room);
        rooms->bedField()->setText(bed);
        rooms->okButton()->click();
        QCOMPARE(dialogs.lastText(), message);
        if (!message.isEmpty()) {
            // A refused pair must leave the grid empty.
            QCOMPARE(rooms->grid()->rowCount(), 0);
            return;
        }
        // Both ways of entering the pair are stored as "room/bed", here "101/2". The fields are
        // then cleared for the next pair.
        QCOMPARE(rooms->pairs(), u"101/2"_qs);
        QVERIFY(rooms->roomField()->text().isEmpty());
        rooms->roomField()->setText(room);
        rooms->bedField()->setText(bed);
        rooms->okButton()->click();
        // Entering the same pair again is refused, and the grid keeps its single row.
        QCOMPARE(dialogs.lastText(), u"Quarto e leito já selecionados, verifique!"_qs);
        QCOMPARE(rooms->grid()->rowCount(), 1);
        // The chosen pairs reach the report values as QUARTOS_LEITOS in the same "room/bed" form.
        QCOMPARE(screen->values().text(u"QUARTOS_LEITOS"_qs), u"101/2"_qs);
        rooms->removeCurrent();
        QCOMPARE(rooms->grid()->rowCount(), 0);
    }

    // Left on "only selected" with nothing chosen: back to "all" before the
    // report is made, and the report says "all".
    void emptySelectionsPrintAsAll()
    {
        DialogRecorder dialogs;
        ReportOutputRecorder outputs;
        TfrmRelInternacoesPeriodo screen(m_db->session());
        QList<ReportRadioGroup *> radios = screen.findChildren<ReportRadioGroup *>();
        for (ReportRadioGroup *radio : radios)
            radio->setItemIndex(1);
        screen.btnVisualizar()->click();
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.lastText()));
        // Previewing sets every group back to item 0 before the report is made, without showing
        // any message.
        for (ReportRadioGroup *radio : radios)
            QCOMPARE(radio->itemIndex(), 0);
        // Exactly one report is produced, and its text names every dimension as "all".
        QCOMPARE(outputs.outputs().size(), 1);
        const QString text = outputs.last().text;
        QVERIFY2(text.contains(u"Quartos e Leitos: Todos os quartos e leitos"_qs), qPrintable(text));
        QVERIFY(text.contains(u"Setores: Todos os setores"_qs));
        // The screen stays on its first tab after the preview.
        QVERIFY(screen.tabs()->currentIndex() == 0);
    }

private:
    std::unique_ptr<TestSession> m_db;
};

CORVALIS_TEST_MAIN(tst_PeriodReportScreens)
#include "tst_PeriodReportScreens.moc"
