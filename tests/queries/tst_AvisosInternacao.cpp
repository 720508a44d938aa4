// The start-up panel: the day's counters on a small hospital, a counter that
// is not a number read as 0, the time connected as a time of day, the panel
// taking no input, and the counters following another workstation's
// admission without a click.

#include "DialogRecorder.h"
#include "TestMain.h"
#include "TestSession.h"

#include "AdmissionAlerts.h"
#include "TfrmAvisosInternacao.h"
#include "db/Connection.h"
#include "services/Session.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

class tst_AvisosInternacao : public QObject
{
    Q_OBJECT
private slots:
    void countersOfTheDay();
    void aCounterThatIsNotANumberIsZero_data();
    void aCounterThatIsNotANumberIsZero();
    void timeConnectedIsATimeOfDay_data();
    void timeConnectedIsATimeOfDay();
    void followsAnotherAdmission();
};

namespace {

// Ana in hospital since yesterday; Bruno admitted today at 00:01 (or a
// minute ago, just after midnight); Carla admitted yesterday and dead today;
// Davi discharged home yesterday.
struct Hospital
{
    Hospital()
        : f(s.fixtures())
    {
        f.room(10, f.sector(QStringLiteral("Posto A")), 4);
        const QDateTime agora = QDateTime::currentDateTime();
        const QDateTime hoje(agora.date(), QTime(0, 0));
        const QDateTime ontem = hoje.addDays(-1);
        f.admit(10, 1, ontem.addSecs(8 * 3600), f.patient(QStringLiteral("Ana")));
        f.admit(10, 2, qMin(hoje.addSecs(60), agora.addSecs(-1)), f.patient(QStringLiteral("Bruno")));
        const int carla = f.admit(10, 3, ontem.addSecs(9 * 3600), f.patient(QStringLiteral("Carla")));
        f.discharge(carla, qMin(hoje.addSecs(120), agora), 41);
        const int davi = f.admit(10, 4, ontem.addSecs(7 * 3600), f.patient(QStringLiteral("Davi")));
        f.discharge(davi, ontem.addSecs(20 * 3600));
    }

    DialogRecorder dialogs;
    TestSession s;
    Fixtures f;
};

} // namespace

void tst_AvisosInternacao::countersOfTheDay()
{
    Hospital h;
    if (QTime::currentTime() < QTime(0, 3))
        QSKIP("the fixture's day has just begun");
    const AdmissionAlerts::Counters c = AdmissionAlerts(h.s.connection()).read();
    QCOMPARE(c.pacientesInternados, 2);
    QCOMPARE(c.internamentosDia, 1);
    QCOMPARE(c.altasDia, 1);
    QCOMPARE(c.obitosDia, 1);
    QCOMPARE(c.totalClientesHospital, h.s.count(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")));

    TfrmAvisosInternacao painel(h.s.session());
    painel.setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(painel.windowTitle(), QStringLiteral("Informações"));
    QCOMPARE(painel.line("lblInternamentosDia"), QStringLiteral("Internamentos do dia: 1"));
    QCOMPARE(painel.line("lblPacientesInternados"), QStringLiteral("Clientes internados: 2"));
    QCOMPARE(painel.line("lblObitosDia"), QStringLiteral("Óbitos do dia: 1"));
    QCOMPARE(painel.line("lblUsuario"), QStringLiteral("Usuário: %1").arg(h.s.session().user().name));
    QVERIFY(painel.line("lblHoraAcesso").startsWith(QStringLiteral("Acesso: ")));
    QVERIFY(!painel.isEnabled());
}

void tst_AvisosInternacao::aCounterThatIsNotANumberIsZero_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<int>("contador");
    QTest::newRow("a number") << QVariant(7) << 7;
    QTest::newRow("text of a number") << QVariant(QStringLiteral(" 12 ")) << 12;
    QTest::newRow("null") << QVariant() << 0;
    QTest::newRow("not a number") << QVariant(QStringLiteral("x1")) << 0;
}

void tst_AvisosInternacao::aCounterThatIsNotANumberIsZero()
{
    QFETCH(QVariant, valor);
    QFETCH(int, contador);
    QCOMPARE(AdmissionAlerts::counter(valor), contador);
}

void tst_AvisosInternacao::timeConnectedIsATimeOfDay_data()
{
    QTest::addColumn<int>("segundos");
    QTest::addColumn<QString>("texto");
    QTest::newRow("just now") << 0 << "00:00:00";
    QTest::newRow("a minute and five seconds") << 65 << "00:01:05";
    QTest::newRow("twenty-five hours") << 25 * 3600 << "01:00:00";
}

void tst_AvisosInternacao::timeConnectedIsATimeOfDay()
{
    QFETCH(int, segundos);
    QFETCH(QString, texto);
    const QDateTime logon(QDate(2026, 3, 1), QTime(8, 0));
    QCOMPARE(AdmissionAlerts::connectedTime(logon, logon.addSecs(segundos)), texto);
}

void tst_AvisosInternacao::followsAnotherAdmission()
{
    Hospital h;
    TfrmAvisosInternacao painel(h.s.session());
    painel.setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(painel.line("lblPacientesInternados"), QStringLiteral("Clientes internados: 2"));
    // The panel has been open a moment when the other desk admits: the
    // driver's first answer to the subscription carries no change, and an
    // admission committed before it arrives would be taken as the starting
    // count.
    QTest::qWait(1000);
    h.f.bed(10, 5);
    h.f.admit(10, 5, QDateTime::currentDateTime().addSecs(-1), h.f.patient(QStringLiteral("Eva")));
    QTRY_COMPARE_WITH_TIMEOUT(painel.line("lblPacientesInternados"), QStringLiteral("Clientes internados: 3"), 10000);
}

CORVALIS_TEST_MAIN(tst_AvisosInternacao)
#include "tst_AvisosInternacao.moc"
