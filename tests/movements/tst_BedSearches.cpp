/*
 * Tests two bed-search dialogs against a small ward that each test builds from scratch. The
 * admission search lists the beds free at a given moment and writes the chosen room and bed, with
 * their names, into line edits the caller passes in. The room-and-bed query lists sectors with
 * their totals and the beds of the first listed sector, filtered by a mode. Every test makes its
 * own TestSession and Ward, so no rows carry over from one test to the next, and the data function
 * feeds one row per mode to the query test.
 */
#include "ModalDriver.h"
#include "TestMain.h"
#include "TestSession.h"

#include "TfrmPesquisaQuartoLeito.h"
#include "TfrmPesquisaQuartoLeitoInternamento.h"
#include "ui/controls/TQXGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Builds a moment on a given day and hour of one fixed month, so moments compare by day and hour
// alone: at(1, 7) comes before at(1, 8), which comes before at(2, 8).
QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0));
}

// Sector A: room 10 (beds 1, 2), room 11 (bed 1, inactive); sector B: room
// 20 (bed 1, interdicted), room 21 (bed 1). One patient in 10/1 since day 1.
struct Ward
{
    // Sectors are made first because each room takes a sector id. The third argument of room
    // matches the bed counts in the comment above, so room 11 gets none and its single bed is
    // added on its own with false.
    explicit Ward(TestSession &s)
    {
        Fixtures f = s.fixtures();
        a = f.sector(QStringLiteral("Ala A"));
        b = f.sector(QStringLiteral("Ala B"));
        f.room(10, a, 2);
        f.room(11, a, 0);
        f.bed(11, 1, false);
        f.room(20, b, 1);
        f.room(21, b, 1);
        // The interdiction starts at midnight on day 1, before every moment the tests search at.
        f.interdict('L', 20, 1, at(1, 0));
        // The patient holds 10/1 from 8h on day 1, so a search at at(2, 8) sees it occupied and
        // one at at(1, 7) sees it free.
        f.admit(10, 1, at(1, 8));
    }
    // Sector ids, filled in by the constructor.
    int a = 0;
    int b = 0;
};

} // namespace

class tst_BedSearches : public QObject
{
    Q_OBJECT
private slots:
    void freeBedsAtAMoment();
    void emptyListChoosesNothing();
    void roomAndBedQueryByMode_data();
    void roomAndBedQueryByMode();
};

void tst_BedSearches::freeBedsAtAMoment()
{
    TestSession s;
    Ward w(s);
    QLineEdit room, bed, roomName, bedName;
    // The edits go in as bed name, room name, bed, room, which is the reverse of the order in
    // which the test reads them back.
    TfrmPesquisaQuartoLeitoInternamento search(s.session(), nullptr, &bedName, &roomName, &bed, &room, at(2, 8));
    search.loadList();
    QCOMPARE(search.windowTitle(), QStringLiteral("Pesquisa de leitos"));
    // At day 2, 8h, 10/1 is occupied, 11/1 inactive and 20/1 interdicted, which leaves two beds.
    QCOMPARE(search.grid()->rowCountShown(), 2); // 10/2 and 21/1
    QCOMPARE(search.findChild<QLabel *>(QStringLiteral("lblTotal"))->text(),
             QStringLiteral("Total de registros localizados: 2."));
    // Row 0 is room 10, so index 1 in the next call is 21/1.
    QCOMPARE(search.grid()->value(0, QStringLiteral("CD_QUARTO")).toInt(), 10);
    // Choosing fills all four edits and accepts the dialog, which the last check of this block
    // confirms.
    QVERIFY(search.choose(1));
    QCOMPARE(room.text(), QStringLiteral("21"));
    QCOMPARE(bed.text(), QStringLiteral("1"));
    QCOMPARE(roomName.text(), QStringLiteral("Quarto 21"));
    QCOMPARE(bedName.text(), QStringLiteral("Leito 1"));
    QCOMPARE(search.result(), int(QDialog::Accepted));

    // Before the patient arrived, bed 10/1 was free too.
    TfrmPesquisaQuartoLeitoInternamento earlier(s.session(), nullptr, nullptr, nullptr, &bed, &room, at(1, 7));
    // This search passes null name edits. At 7h on day 1 the admission has not begun, so 10/1
    // joins 10/2 and 21/1.
    earlier.loadList();
    QCOMPARE(earlier.grid()->rowCountShown(), 3);
}

// No Ward is built here, so the search finds no beds at all.
void tst_BedSearches::emptyListChoosesNothing()
{
    TestSession s;
    QLineEdit room, bed;
    TfrmPesquisaQuartoLeitoInternamento search(s.session(), nullptr, nullptr, nullptr, &bed, &room, at(2, 8));
    // No loadList call is made; showing the dialog is enough to fill the total label.
    search.show();
    QCOMPARE(search.findChild<QLabel *>(QStringLiteral("lblTotal"))->text(),
             QStringLiteral("Total de registros localizados: 0."));
    // Return on an empty grid neither closes the dialog nor writes the room edit.
    QTest::keyClick(search.grid(), Qt::Key_Return);
    QVERIFY(search.isVisible());
    QVERIFY(room.text().isEmpty());
}

void tst_BedSearches::roomAndBedQueryByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QList<int>>("sectorTotals"); // NUM_TOTAL per sector listed
    QTest::addColumn<QStringList>("bedsOfFirstSector");
    // Sectors with no bed in the chosen mode are left out: the occupied, inactive and interdicted
    // rows each list a single sector, and in the interdicted row that sector holds 20/1.
    QTest::newRow("all") << 0 << "Consulta de leitos -> Visualizando Todos" << QList<int> {3, 2}
                         << QStringList {QStringLiteral("10/1 OCUPADO"), QStringLiteral("10/2 DISPONIVEL"),
                                         QStringLiteral("11/1 INATIVO")};
    QTest::newRow("free") << 1 << "Consulta de leitos -> Visualizando Somente os disponíveis" << QList<int> {2, 1}
                          << QStringList {QStringLiteral("10/2 DISPONIVEL")};
    QTest::newRow("occupied") << 2 << "Consulta de leitos -> Visualizando Somente os ocupados" << QList<int> {2}
                              << QStringList {QStringLiteral("10/1 OCUPADO")};
    QTest::newRow("inactive") << 3 << "Consulta de leitos -> Visualizando Somente os inativos" << QList<int> {1}
                              << QStringList {QStringLiteral("11/1 INATIVO")};
    QTest::newRow("interdicted") << 4 << "Consulta de leitos -> Visualizando Somente os interditados" << QList<int> {1}
                                 << QStringList {QStringLiteral("20/1 INTERDITADO")};
}

void tst_BedSearches::roomAndBedQueryByMode()
{
    QFETCH(int, mode);
    QFETCH(QString, caption);
    QFETCH(QList<int>, sectorTotals);
    QFETCH(QStringList, bedsOfFirstSector);
    TestSession s;
    Ward w(s);
    QLineEdit room, bed;
    // This constructor takes the mode and the moment before the edits, and the bed edit before the
    // room edit.
    TfrmPesquisaQuartoLeito query(s.session(), nullptr, TQuartoLeitoPesquisa(mode), at(2, 8), nullptr, nullptr, &bed,
                                  &room);
    query.loadList();
    QCOMPARE(query.windowTitle(), caption);
    QList<int> totals;
    for (int r = 0; r < query.sectors()->rowCountShown(); ++r)
        totals << query.sectors()->value(r, QStringLiteral("NUM_TOTAL")).toInt();
    QCOMPARE(totals, sectorTotals);
    QStringList beds;
    for (int r = 0; r < query.beds()->rowCountShown(); ++r)
        beds << QStringLiteral("%1/%2 %3")
                    .arg(query.beds()->value(r, QStringLiteral("CD_QUARTO")).toInt())
                    .arg(query.beds()->value(r, QStringLiteral("LEITO")).toInt())
                    .arg(query.beds()->value(r, QStringLiteral("STATUS")).toString().trimmed());
    QCOMPARE(beds, bedsOfFirstSector);
    QVERIFY(query.choose(0));
    // section(u' ', 0, 0) keeps "10/1" from "10/1 OCUPADO", so choose(0) must write the room and
    // bed of the first listed bed.
    QCOMPARE(room.text() + u'/' + bed.text(), bedsOfFirstSector.first().section(u' ', 0, 0));
}

CORVALIS_TEST_MAIN(tst_BedSearches)
#include "tst_BedSearches.moc"
