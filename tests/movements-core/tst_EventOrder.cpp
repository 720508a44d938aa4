// Event order: an admission's latest discharge or return event is the one
// with the latest moment, then the highest key, for every reader, whatever
// order the keys were drawn in (a screen that drew its key when it was
// opened wrote it after another desk's events). Each row is a history, the
// refusal its "!" step must meet, and what the readers then say.

#include "MovementScenario.h"
#include "TestMain.h"

#include "AdmissionStatus.h"
#include "MovementHistoryCheck.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

class tst_EventOrder : public QObject
{
    Q_OBJECT
private slots:
    void readers_data();
    void readers();
};

void tst_EventOrder::readers_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("refusal");
    // status: PP_INT_GET_STATUS_INTERNACAO; retorno: isInternacaoComRetorno;
    // emForca: the moment of the discharge PP_INT_GET_DETALHES_INTERNACAO
    // names ("-" none); podeRetornar: InternacaoPodeRetornar; paciente:
    // PP_INT_GET_STATUS_PACIENTE.
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("retorno");
    QTest::addColumn<QString>("emForca");
    QTest::addColumn<bool>("podeRetornar");
    QTest::addColumn<QString>("paciente");

    QTest::newRow("a return keyed before the discharge it undoes")
        << lines({"admit P1 10/1 -300", "discharge P1 -200", "staleReturn P1 -100", "!discharge P1 -150"})
        << QStringLiteral("Esta internação possui um retorno de alta na seguinte data e hora: ") << "ATIVA" << true
        << "-" << false << "INTERNADO";
    QTest::newRow("a discharge keyed before the return it follows")
        << lines({"admit P1 10/1 -300", "discharge P1 -200", "staleReturn P1 -100", "staleDischarge P1 -50"})
        << QString() << "ALTA" << false << "-50" << true << "LIBERADO";
    QTest::newRow("a death undone by a return, then a discharge")
        << lines({"admit P1 10/1 -300", "death P1 -200", "staleReturn P1 -100", "staleDischarge P1 -50"}) << QString()
        << "ALTA" << false << "-50" << true << "LIBERADO";
}

void tst_EventOrder::readers()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, refusal);
    QFETCH(QString, status);
    QFETCH(bool, retorno);
    QFETCH(QString, emForca);
    QFETCH(bool, podeRetornar);
    QFETCH(QString, paciente);
    TestDatabase db;
    Hospital h(db);
    MovementScenario scenario(h, db);
    QString refused;
    try {
        refused = scenario.run(steps);
    } catch (const std::runtime_error &e) {
        QFAIL(e.what());
    }
    QVERIFY2(refusal.isEmpty() ? refused.isEmpty() : refused.startsWith(refusal), qPrintable(refused));

    const int adm = scenario.admission(QStringLiteral("P1"));
    AdmissionStatus readers(h.c);
    QCOMPARE(h.c.scalar(QStringLiteral("SELECT STATUS FROM PP_INT_GET_STATUS_INTERNACAO(?)"), {adm}).toString(),
             status);
    QCOMPARE(readers.isInternacaoComRetorno(adm), retorno);
    const int cdAlta
        = h.c.scalar(QStringLiteral("SELECT CD_ALTA FROM PP_INT_GET_DETALHES_INTERNACAO(?)"), {adm}).toInt();
    const QString inForce = cdAlta <= 0
        ? QStringLiteral("-")
        : QString::number(minutosAtras(0).secsTo(h.c.scalar(QStringLiteral("SELECT DT_ALTA FROM INT_ALTAS "
                                                                           "WHERE CD_ALTA = ?"),
                                                            {cdAlta})
                                                     .toDateTime())
                          / 60);
    QCOMPARE(inForce, emForca);
    QCOMPARE(readers.InternacaoPodeRetornar(adm), podeRetornar);
    const int codigoPaciente
        = h.c.scalar(QStringLiteral("SELECT CD_PACIENTE FROM INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ?"), {adm})
              .toInt();
    QCOMPARE(
        h.c.scalar(QStringLiteral("SELECT STATUS FROM PP_INT_GET_STATUS_PACIENTE(?)"), {codigoPaciente}).toString(),
        paciente);
    const QString broken = MovementHistoryCheck(h.c).historyHolds();
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}

CORVALIS_TEST_GUILESS_MAIN(tst_EventOrder)
#include "tst_EventOrder.moc"
