// "Mensagens HL7 pendentes": what each configured peer still owes and the
// messages not yet taken, as the screen shows them after "Atualizar".

#include "ScreenTestHelpers.h"
#include "TestMain.h"
#include "TestSession.h"

#include "AdmissionMovements.h"
#include "TfrmMensagensHL7.h"
#include "services/BaseServices.h"
#include "services/ConfigStore.h"
#include "services/SystemSettings.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Returns row r as one string per column, with an empty string where a cell has no item. Whole
// rows can then be compared in one QCOMPARE, and a blank cell matches QString().
QStringList row(QTableWidget *table, int r)
{
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c)
        cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
    return cells;
}

} // namespace

class tst_TfrmMensagensHL7 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void showsWhatEachPeerStillOwes();
    void switchedOff();
};

void tst_TfrmMensagensHL7::initTestCase()
{
    TestDatabase::prepareEnvironment();
}

void tst_TfrmMensagensHL7::showsWhatEachPeerStillOwes()
{
    TestSession s;
    ConfigStore config(s.connection());
    config.setFlag(SystemSettings::Hl7Enabled, true);
    // Peers are one per line. The kitchen entry carries "A03" after its address, and the kitchen's
    // pending count of 0 below depends on that token.
    config.set(SystemSettings::Hl7Peers, QStringLiteral("lab:2575\nkitchen:2576 A03"));
    Fixtures f = s.fixtures();
    const int room = f.room(101, 0, 2);
    const QDateTime now = QDateTime::currentDateTime();
    const int physician = f.physician();
    const int specialty = f.specialty();
    AdmissionMovements ops(s.connection(), 1);
    // Each call admits a new patient, named after the bed, into the same room, dated daysAgo days
    // before now. It returns NovaInternacao's value, which the pending grid shows in its fourth
    // column.
    const auto admit = [&](int bed, int daysAgo) {
        return ops.NovaInternacao({.patient = f.patient(QStringLiteral("PACIENTE %1").arg(bed)),
                                   .placement = {.insurer = 1,
                                                 .specialty = specialty,
                                                 .physician = physician,
                                                 .sector = f.sectorOfRoom(room),
                                                 .room = room,
                                                 .bed = bed},
                                   .moment = now.addDays(-daysAgo)});
    };
    // The older admission goes first so it gets outbox id 1, the message the lab's delivery row
    // marks as taken.
    const int first = admit(1, 2);
    admit(2, 1);
    // Two A01 in the outbox; the lab took the first one.
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM INT_HL7_SAIDA")), 2);
    // Only the lab has a delivery row: last id 1, three attempts and an error. DT_ENTREGA is not
    // set, so the third grid column (delivery time) is expected empty.
    s.connection().execute(QStringLiteral("INSERT INTO INT_HL7_ENTREGAS (DESTINO, ID_ULTIMO, NR_TENTATIVAS, DS_ERRO) "
                                          "VALUES ('lab:2575', 1, 3, 'Sem conexão com lab:2575')"));

    TfrmMensagensHL7 screen(s.session());
    QCOMPARE(screen.lblSituacao()->text(), QStringLiteral("O envio HL7 está ligado."));
    // One row per configured peer, in the order they appear in Hl7Peers.
    QCOMPARE(screen.grdDestinos()->rowCount(), 2);
    QCOMPARE(row(screen.grdDestinos(), 0),
             (QStringList {QStringLiteral("lab:2575"), QStringLiteral("1"), QString(), QStringLiteral("3"),
                           QStringLiteral("Sem conexão com lab:2575")}));
    // The kitchen wants discharges only: nothing pending for it.
    QCOMPARE(row(screen.grdDestinos(), 1).mid(0, 2),
             (QStringList {QStringLiteral("kitchen:2576"), QStringLiteral("0")}));
    // Owed to someone: both (the kitchen has not passed the first yet).
    QCOMPARE(screen.grdPendentes()->rowCount(), 2);
    // Pending rows are ordered by outbox id. The first compares id, message code, event A01 and
    // the admission's value.
    QCOMPARE(row(screen.grdPendentes(), 0).mid(0, 4),
             (QStringList {QStringLiteral("1"), QStringLiteral("CV0000000001"), QStringLiteral("A01"),
                           QString::number(first)}));

    // Another workstation's sender delivers meanwhile.
    s.connection().execute(QStringLiteral("UPDATE INT_HL7_ENTREGAS SET ID_ULTIMO = 2, NR_TENTATIVAS = 0, "
                                          "DS_ERRO = NULL, DT_ENTREGA = CURRENT_TIMESTAMP"));
    // With both peers at last id 2, nothing in the outbox is still owed.
    s.connection().execute(
        QStringLiteral("INSERT INTO INT_HL7_ENTREGAS (DESTINO, ID_ULTIMO) VALUES ('kitchen:2576', 2)"));
    // Atualizar rereads everything. The lab now owes 0 and shows a delivery time, and the pending
    // list is empty.
    QTest::mouseClick(child<QPushButton>(&screen, "btnAtualizar"), Qt::LeftButton);
    QCOMPARE(row(screen.grdDestinos(), 0).at(1), QStringLiteral("0"));
    QVERIFY(!row(screen.grdDestinos(), 0).at(2).isEmpty());
    QCOMPARE(screen.grdPendentes()->rowCount(), 0);
}

void tst_TfrmMensagensHL7::switchedOff()
{
    // With no HL7 settings written, the screen reports sending off and fills neither grid.
    TestSession s;
    TfrmMensagensHL7 screen(s.session());
    QCOMPARE(screen.lblSituacao()->text(), QStringLiteral("O envio HL7 está desligado."));
    QCOMPARE(screen.grdDestinos()->rowCount(), 0);
    QCOMPARE(screen.grdPendentes()->rowCount(), 0);
}

CORVALIS_TEST_MAIN(tst_TfrmMensagensHL7)
#include "tst_TfrmMensagensHL7.moc"
