// The bed board screen: it opens on the current minute, refuses a moment in
// the future keeping what it shows, shows a typed moment in the past, and a
// refresh after another workstation's admission keeps the clerk's rows.

#include "DialogRecorder.h"
#include "TestMain.h"
#include "TestSession.h"

#include "BedBoardQuery.h"
#include "BedStatusDelegate.h"
#include "SectorBarDelegate.h"
#include "TfrmVisualizaStatusQSL.h"
#include "db/Connection.h"
#include "ui/controls/TQXGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Formats a moment to the minute, in the format typed into edtDataHora; comparisons through it
// ignore seconds.
QString minuto(const QDateTime &momento)
{
    return momento.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// Posto A with rooms 10 (beds 1 and 2) and 20 (bed 1); a patient in 10/1
// since two hours ago.
struct Board
{
    // The data is created before the screen opens, so the screen reads it on opening.
    Board()
        : f(s.fixtures())
    {
        const int setor = f.sector(QStringLiteral("Posto A"));
        f.room(10, setor, 2);
        f.room(20, setor, 1);
        // Admitted two hours ago: at now 10/1 shows OCUPADO, and three hours ago it shows
        // DISPONIVEL.
        f.admit(10, 1, QDateTime::currentDateTime().addSecs(-2 * 3600));
        tela = std::make_unique<TfrmVisualizaStatusQSL>(s.session());
        tela->setAttribute(Qt::WA_DeleteOnClose, false);
        tela->show();
        tela->activateWindow();
        (void)QTest::qWaitForWindowActive(tela.get());
    }

    QLineEdit *dataHora() { return tela->findChild<QLineEdit *>(QStringLiteral("edtDataHora")); }
    // Types a moment and clicks Visualizar, the same path the clerk takes.
    void visualizar(const QString &texto)
    {
        dataHora()->setText(texto);
        tela->findChild<QPushButton *>(QStringLiteral("btnVisualizar"))->click();
    }
    QString status(int linha) { return tela->beds()->value(linha, QStringLiteral("STATUS")).toString().trimmed(); }

    DialogRecorder dialogs;
    TestSession s;
    Fixtures f;
    std::unique_ptr<TfrmVisualizaStatusQSL> tela;
};

} // namespace

class tst_VisualizaStatusQSL : public QObject
{
    Q_OBJECT
private slots:
    void opensOnTheCurrentMinute();
    void aMomentInTheFutureIsRefusedAndTheGridKeepsItsRows();
    void showsAMomentInThePast();
    void aRefreshAfterAnotherAdmissionKeepsTheChosenRoom();
    void anAdmissionByAnotherWorkstationShowsWithoutAClick();
    void theSectorBarSharesItsWidth_data();
    void theSectorBarSharesItsWidth();
    void eachStatusInTheColourOfItsLegend();
};

// On opening, the bed grid shows room 10: bed 1 occupied and bed 2 free. The sector counts 1
// occupied and 2 available, namely 10/2 and 20/1.
void tst_VisualizaStatusQSL::opensOnTheCurrentMinute()
{
    Board b;
    QCOMPARE(b.tela->windowTitle(), QStringLiteral("Visualiza status [ Setor - Quarto - Leito ]"));
    QCOMPARE(b.tela->sectors()->rowCountShown(), 1);
    QCOMPARE(b.tela->rooms()->rowCountShown(), 2);
    QCOMPARE(b.tela->beds()->rowCountShown(), 2);
    QCOMPARE(b.status(0), QStringLiteral("OCUPADO"));
    QCOMPARE(b.status(1), QStringLiteral("DISPONIVEL"));
    QCOMPARE(b.tela->sectors()->value(0, QStringLiteral("NUM_OCUPADOS")).toInt(), 1);
    QCOMPARE(b.tela->sectors()->value(0, QStringLiteral("NUM_DISPONIVEIS")).toInt(), 2);
    QVERIFY(b.dialogs.messages().isEmpty());
}

void tst_VisualizaStatusQSL::aMomentInTheFutureIsRefusedAndTheGridKeepsItsRows()
{
    Board b;
    // The moment shown before the refused request must still be shown after it.
    const QDateTime antes = b.tela->moment();
    b.visualizar(minuto(QDateTime::currentDateTime().addDays(1)));
    QCOMPARE(b.dialogs.lastText(), BedBoardQuery::MensagemFuturo);
    QCOMPARE(QApplication::focusWidget(), b.dataHora());
    QCOMPARE(b.tela->moment(), antes);
    QCOMPARE(b.tela->beds()->rowCountShown(), 2);
    QCOMPARE(b.status(0), QStringLiteral("OCUPADO"));

    // Not a date and time: the conversion's error, nothing read.
    b.dialogs.clear();
    // 31/02 does not exist, so the text fails to convert, and the message comes from that
    // conversion rather than from MensagemFuturo.
    b.visualizar(QStringLiteral("31/02/2026 10:00"));
    QVERIFY2(b.dialogs.lastText().contains(QStringLiteral("não é uma data e hora válida")),
             qPrintable(b.dialogs.lastText()));
    QCOMPARE(b.tela->moment(), antes);
}

void tst_VisualizaStatusQSL::showsAMomentInThePast()
{
    Board b;
    const QDateTime tresHorasAtras = QDateTime::currentDateTime().addSecs(-3 * 3600);
    b.visualizar(minuto(tresHorasAtras));
    QVERIFY(b.dialogs.messages().isEmpty());
    // Compared through minuto, so only the typed minute has to match.
    QCOMPARE(minuto(b.tela->moment()), minuto(tresHorasAtras));
    QCOMPARE(b.status(0), QStringLiteral("DISPONIVEL"));
    QCOMPARE(b.tela->sectors()->value(0, QStringLiteral("NUM_OCUPADOS")).toInt(), 0);
}

void tst_VisualizaStatusQSL::aRefreshAfterAnotherAdmissionKeepsTheChosenRoom()
{
    Board b;
    // Rooms row 1 is room 20, and its only bed is row 0 of the bed grid.
    b.tela->rooms()->setCurrentRowIndex(1);
    QCOMPARE(b.tela->beds()->value(0, QStringLiteral("LEITO")).toInt(), 1);
    QCOMPARE(b.tela->rooms()->currentValue(QStringLiteral("CD_QUARTO")).toInt(), 20);
    QCOMPARE(b.status(0), QStringLiteral("DISPONIVEL"));

    b.f.admit(20, 1, QDateTime::currentDateTime().addSecs(-3600));
    // After a new admission to 20/1, a refresh must keep room 20 current and show its bed
    // occupied; the sector now counts 2 occupied.
    b.tela->UpdateTabelas();
    QCOMPARE(b.tela->rooms()->currentValue(QStringLiteral("CD_QUARTO")).toInt(), 20);
    QCOMPARE(b.status(0), QStringLiteral("OCUPADO"));
    QCOMPARE(b.tela->sectors()->value(0, QStringLiteral("NUM_OCUPADOS")).toInt(), 2);
}

void tst_VisualizaStatusQSL::anAdmissionByAnotherWorkstationShowsWithoutAClick()
{
    Board b;
    b.tela->rooms()->setCurrentRowIndex(1);
    QCOMPARE(b.status(0), QStringLiteral("DISPONIVEL"));
    QProcess outra;
    // A separate process admits a patient to room 20, bed 1, using the test database's connection
    // string; the board must show it by itself within 20 seconds, with no click and no refresh
    // call.
    outra.start(qEnvironmentVariable("CORVALIS_BINARY_DIR") + QStringLiteral("/tests/beds-core/bed_admitter"),
                {b.s.db().mainTarget().connectionString(), QStringLiteral("20"), QStringLiteral("1")});
    QVERIFY(outra.waitForFinished(60000));
    // On a non-zero exit the failure message is the child's stderr.
    QVERIFY2(outra.exitCode() == 0, outra.readAllStandardError().constData());
    QTRY_COMPARE_WITH_TIMEOUT(b.status(0), QStringLiteral("OCUPADO"), 20000);
    // The clerk is still on room 20.
    QCOMPARE(b.tela->rooms()->currentValue(QStringLiteral("CD_QUARTO")).toInt(), 20);
    QVERIFY(b.dialogs.messages().isEmpty());
}

// Each row gives four counts, a width in pixels and the expected parts. For example, 1,1,1 over
// 100 gives 33,34,33, so the parts fill the bar; 97,1,1,1 still gives each count of 1 its own
// pixel; and no beds, or a width of 0, draws nothing.
void tst_VisualizaStatusQSL::theSectorBarSharesItsWidth_data()
{
    QTest::addColumn<QList<int>>("contadores");
    QTest::addColumn<int>("largura");
    QTest::addColumn<QList<int>>("partes");
    QTest::newRow("no bed") << QList<int> {0, 0, 0, 0} << 100 << QList<int> {0, 0, 0, 0};
    QTest::newRow("all free") << QList<int> {5, 0, 0, 0} << 100 << QList<int> {100, 0, 0, 0};
    QTest::newRow("half occupied") << QList<int> {2, 2, 0, 0} << 100 << QList<int> {50, 50, 0, 0};
    QTest::newRow("thirds fill the bar") << QList<int> {1, 1, 1, 0} << 100 << QList<int> {33, 34, 33, 0};
    QTest::newRow("one of many still shows") << QList<int> {97, 1, 1, 1} << 100 << QList<int> {97, 1, 1, 1};
    QTest::newRow("no room to draw") << QList<int> {1, 1, 0, 0} << 0 << QList<int> {0, 0, 0, 0};
}

void tst_VisualizaStatusQSL::theSectorBarSharesItsWidth()
{
    QFETCH(QList<int>, contadores);
    QFETCH(int, largura);
    QFETCH(QList<int>, partes);
    QCOMPARE(SectorBarDelegate::partWidths(contadores, largura), partes);
}

namespace {

// The board's cell painting, reachable from the test.
struct StatusCells : BedStatusDelegate
{
    // initStyleOption is a protected member of the delegate, and this subclass exposes the
    // background brush that it sets for an index.
    QColor background(const QModelIndex &index) const
    {
        QStyleOptionViewItem option;
        initStyleOption(&option, index);
        return option.backgroundBrush.color();
    }
};

} // namespace

void tst_VisualizaStatusQSL::eachStatusInTheColourOfItsLegend()
{
    Board b;
    // Room 10: bed 1 occupied, bed 2 free, bed 3 interdicted, bed 4 switched off.
    b.f.bed(10, 3);
    b.f.bed(10, 4, false);
    b.f.interdict('L', 10, 3, QDateTime::currentDateTime().addSecs(-3600));
    b.visualizar(minuto(QDateTime::currentDateTime()));
    // Room 10 is selected so that its four beds fill the bed grid.
    b.tela->rooms()->setCurrentRowIndex(0);
    TQXGrid *leitos = b.tela->beds();
    // Column 2 is the status column, identified by its header and by its delegate.
    const int coluna = 2;
    QCOMPARE(leitos->rowModel()->headerData(coluna, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Status do leito"));
    QVERIFY(qobject_cast<BedStatusDelegate *>(leitos->itemDelegateForColumn(coluna)));

    const StatusCells cells;
    QStringList seen;
    QList<QRgb> colours;
    for (int row = 0; row < leitos->rowCountShown(); ++row) {
        const QString status = b.status(row);
        // Each status has a legend label named lblLegenda followed by the status, such as
        // lblLegendaOCUPADO, and each cell must be painted in that label's Window colour.
        const auto *legend = b.tela->findChild<QLabel *>(QStringLiteral("lblLegenda") + status);
        QVERIFY2(legend, qPrintable(status));
        const QColor painted = cells.background(leitos->rowModel()->index(row, coluna));
        QVERIFY(painted.isValid());
        QCOMPARE(painted, legend->palette().color(QPalette::Window));
        // Only the first colour of each status is kept, so the final check counts colours per
        // status.
        if (!seen.contains(status)) {
            seen << status;
            colours << painted.rgb();
        }
    }
    seen.sort();
    QCOMPARE(seen,
             QStringList({QStringLiteral("DISPONIVEL"), QStringLiteral("INATIVO"), QStringLiteral("INTERDITADO"),
                          QStringLiteral("OCUPADO")}));
    // Four statuses, four colours.
    QCOMPARE(QSet<QRgb>(colours.cbegin(), colours.cend()).size(), 4);
}

CORVALIS_TEST_MAIN(tst_VisualizaStatusQSL)
#include "tst_VisualizaStatusQSL.moc"
