// SUS accounts: an account exists exactly while its admission is a
// discharged SUS admission, carries what the main database says, and keeps
// what the billing side owns. Each row is a history of the admission P1, the
// refusal its "!" step must meet, and what the SUS database then holds, once
// the changes owed to it are applied (as at the next start-up).

#include "MovementScenario.h"
#include "TestMain.h"

#include "MovementHistoryCheck.h"
#include "TExportacaoSUS.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

class tst_SusAccounts : public QObject
{
    Q_OBJECT
private slots:
    void accounts_data();
    void accounts();
};

void tst_SusAccounts::accounts_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("refusal");
    // "none": no account; otherwise COLUMN=value of P1's account, "-N" a
    // moment N minutes ago, "second" the second physician.
    QTest::addColumn<QStringList>("account");

    const char *aih = "NR_AIH=4126100012345";
    QTest::newRow("a physician corrected in place reaches the account, which keeps its AIH")
        << lines({"admit P1 10/1 -300 sus", "discharge P1 -100", "billing P1 A", "physician P1"}) << QString()
        << lines({aih, "FL_SITUACAO=A", "CD_MEDICO=second"});
    QTest::newRow("a discharge moved is exported again in place")
        << lines({"admit P1 10/1 -300 sus", "discharge P1 -100", "billing P1 A", "dischargeAt P1 -50"}) << QString()
        << lines({aih, "DT_ALTA=-50"});
    QTest::newRow("a corrected start reaches the account")
        << lines({"admit P1 10/1 -300 sus", "discharge P1 -100", "start P1 -400"}) << QString()
        << lines({"DT_INTERNACAO=-400"});
    QTest::newRow("an insurer changed from SUS to private removes the account")
        << lines({"admit P1 10/1 -300 sus", "discharge P1 -100", "insurer P1 private"}) << QString() << lines({"none"});
    QTest::newRow("an insurer changed from private to SUS writes the account")
        << lines({"admit P1 10/1 -300", "discharge P1 -100", "insurer P1 sus"}) << QString()
        << lines({"CD_CONVENIO=1"});
    QTest::newRow("an insurer changed in place from SUS to private removes the account")
        << lines({"admit P1 10/1 -300 sus", "discharge P1 -100", "insurerInPlace P1 private"}) << QString()
        << lines({"none"});
    QTest::newRow("an insurer changed in place from private to SUS writes the account")
        << lines({"admit P1 10/1 -300", "discharge P1 -100", "insurerInPlace P1 sus"}) << QString()
        << lines({"CD_CONVENIO=1"});
    QTest::newRow("a return removes the account with the default settings")
        << lines({"admit P1 10/1 -300 sus", "discharge P1 -200", "return P1 10/1 -100"}) << QString()
        << lines({"none"});
    QTest::newRow("a return of an account the billing side took up is refused")
        << lines({"admit P1 10/1 -300 sus", "discharge P1 -200", "billing P1 F", "!return P1 10/1 -100"})
        << QStringLiteral("A conta SUS deste atendimento já foi assumida pelo faturamento, portanto não pode ser "
                          "retornado, verifique!")
        << lines({aih, "FL_SITUACAO=F", "DT_ALTA=-200"});
    // A returned admission that still has its account, as an earlier version
    // left it (its return owed no removal): only the cancellation takes the
    // account out, or is refused.
    QTest::newRow("a cancellation removes the account")
        << lines({"admit P1 10/1 -300 sus", "discharge P1 -200", "staleReturn P1 -100", "cancel P1 -50"}) << QString()
        << lines({"none"});
    QTest::newRow("a cancellation of an admission whose account the billing side took up is refused")
        << lines(
               {"admit P1 10/1 -300 sus", "discharge P1 -200", "staleReturn P1 -100", "billing P1 F", "!cancel P1 -50"})
        << QStringLiteral("A conta SUS deste atendimento já foi assumida pelo faturamento, portanto não pode ser "
                          "excluído, verifique!")
        << lines({aih, "FL_SITUACAO=F", "DT_ALTA=-200"});
    // The SUS database out of reach: whether the billing side took the
    // account up cannot be known, so a discharge is not undone while the
    // main database says there is (or may be) an account.
    const QString indisponivel = QStringLiteral(
        "Não foi possível consultar o faturamento SUS para saber se a conta deste atendimento já foi assumida. "
        "Tente novamente quando o banco do faturamento estiver disponível.");
    QTest::newRow("return of an exported account with the billing database unreachable is refused, nothing written")
        << lines({"admit P1 10/1 -300 sus", "discharge P1 -200", "billing P1 F", "susDown", "!return P1 10/1 -100"})
        << indisponivel << lines({aih, "FL_SITUACAO=F", "DT_ALTA=-200"});
    QTest::newRow("return of an account whose export is still owed with the billing database unreachable is refused")
        << lines({"admit P1 10/1 -300 sus", "susDown", "discharge P1 -200", "!return P1 10/1 -100"}) << indisponivel
        << lines({"FL_SITUACAO=A", "DT_ALTA=-200"});
    QTest::newRow("cancellation of an admission with an account with the billing database unreachable is refused, "
                  "nothing written")
        << lines({"admit P1 10/1 -300 sus", "discharge P1 -200", "staleReturn P1 -100", "billing P1 F", "susDown",
                  "!cancel P1 -50"})
        << indisponivel << lines({aih, "FL_SITUACAO=F", "DT_ALTA=-200"});
    QTest::newRow("return of a private admission with the billing database unreachable goes through")
        << lines({"admit P1 10/1 -300", "discharge P1 -200", "susDown", "return P1 10/1 -100"}) << QString()
        << lines({"none"});
    QTest::newRow("cancellation of a private admission with the billing database unreachable goes through")
        << lines({"admit P1 10/1 -300", "susDown", "cancel P1 -50"}) << QString() << lines({"none"});
}

void tst_SusAccounts::accounts()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, refusal);
    QFETCH(QStringList, account);
    TestDatabase db;
    Hospital h(db);
    MovementScenario scenario(h, db);
    QString refused;
    try {
        refused = scenario.run(steps);
    } catch (const std::runtime_error &e) {
        QFAIL(e.what());
    }
    QCOMPARE(refused, refusal);

    QCOMPARE(TExportacaoSUS::SincronizarPendentes(h.c, db.sus()), 0);
    const RowSet conta = db.sus().select(QStringLiteral("SELECT * FROM CONTAS_INTERNACAO WHERE CD_INTERNAMENTO = ?"),
                                         {scenario.admission(QStringLiteral("P1"))});
    if (account == lines({"none"})) {
        QVERIFY(conta.isEmpty());
    } else {
        QCOMPARE(conta.size(), 1);
        for (const QString &expected : account) {
            const QString column = expected.section(u'=', 0, 0);
            const QString value = expected.section(u'=', 1);
            const QVariant found = conta.value(0, column);
            if (value.startsWith(u'-'))
                QCOMPARE(found.toDateTime(), minutosAtras(-value.toInt()));
            else if (value == u"second")
                QCOMPARE(found.toInt(), h.medico2);
            else
                QCOMPARE(found.toString(), value);
        }
    }
    const QString acordo = MovementHistoryCheck(h.c).exportacaoConcorda(db.sus());
    QVERIFY2(acordo.isEmpty(), qPrintable(acordo));
    const QString broken = MovementHistoryCheck(h.c).historyHolds();
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}

CORVALIS_TEST_GUILESS_MAIN(tst_SusAccounts)
#include "tst_SusAccounts.moc"
