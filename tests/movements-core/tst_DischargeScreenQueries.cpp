/*
 * Qt Test cases for DischargeScreenQueries. A data-driven table checks that GetIdade returns age
 * in whole years. One scenario builds two admissions in a TestDatabase and checks what details,
 * cids and procedure return, both before and after rows are inserted directly into the auxiliary,
 * procedure and SUS billing tables. The moc include at the end is required because this .cpp
 * defines a Q_OBJECT class.
 */
#include "MovementTestSupport.h"
#include "TestMain.h"

#include "DischargeScreenQueries.h"
#include "services/BillingServices.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

class tst_DischargeScreenQueries : public QObject
{
    Q_OBJECT
private slots:
    void ageInWholeYears_data();
    void ageInWholeYears();
    void whatTheAdmissionAlreadyHolds();
};

void tst_DischargeScreenQueries::ageInWholeYears_data()
{
    QTest::addColumn<QDate>("nascimento");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<int>("idade");
    QTest::newRow("day before the birthday") << QDate(1980, 5, 17) << QDate(2026, 5, 16) << 45;
    QTest::newRow("on the birthday") << QDate(1980, 5, 17) << QDate(2026, 5, 17) << 46;
    // In a non-leap year, someone born on 29 February is still expected to be 0 on 28 February.
    QTest::newRow("29 February, not a leap year") << QDate(2000, 2, 29) << QDate(2001, 2, 28) << 0;
    QTest::newRow("newborn") << QDate(2026, 3, 1) << QDate(2026, 3, 2) << 0;
    // An invalid default QDate as the birth date is expected to give 0.
    QTest::newRow("no birth date") << QDate() << QDate(2026, 3, 2) << 0;
}

void tst_DischargeScreenQueries::ageInWholeYears()
{
    QFETCH(QDate, nascimento);
    QFETCH(QDate, data);
    QFETCH(int, idade);
    QCOMPARE(DischargeScreenQueries::GetIdade(nascimento, data), idade);
}

void tst_DischargeScreenQueries::whatTheAdmissionAlreadyHolds()
{
    TestDatabase db;
    Hospital h(db);
    // Only the first admission gets a patient name and h.unimed. The second, named sus, is read
    // through procedure with true.
    const int privada = h.admit(h.patient(QStringLiteral("ANA")), 10, 1, diasAtras(3), h.unimed);
    const int sus = h.admit(h.patient(), 10, 2, diasAtras(3));
    DischargeScreenQueries q(h.c);
    QCOMPARE(q.details(privada).value(0, QStringLiteral("NM_PACIENTE")).toString(), QStringLiteral("ANA"));
    // An admission id that has no row, here privada + 100, is expected to give an empty result.
    QVERIFY(q.details(privada + 100).isEmpty());
    QVERIFY(q.cids(privada).cid1.isEmpty());
    QVERIFY(q.procedure(privada, false).isEmpty());
    QVERIFY(q.procedure(sus, true).isEmpty()); // no bulletin yet

    // The CID row and the procedure row are both keyed by privada, so cids and procedure(privada,
    // false) now find values.
    h.c.execute(QStringLiteral("INSERT INTO INT_INTERNAMENTOS_AUX (CD_INTERNAMENTO, CID10_1, CID10_2, CID10_OBITO, "
                               "CID10_OBITO_MORTE) VALUES (?, 'S72', 'W19', 'I10', 'I21')"),
                {privada});
    h.c.execute(QStringLiteral("INSERT INTO INT_PROCEDIMENTO_CIH (ID, CD_INTERNACAO, CD_PROCEDIMENTO, CD_CID) "
                               "VALUES (1, ?, '0303010037', 'S72')"),
                {privada});
    const DischargeScreenQueries::Cids cids = q.cids(privada);
    QCOMPARE(
        (QStringList {cids.cid1, cids.cid2, cids.obitoAssociada, cids.obitoMorte}),
        (QStringList {QStringLiteral("S72"), QStringLiteral("W19"), QStringLiteral("I10"), QStringLiteral("I21")}));
    QCOMPARE(q.procedure(privada, false), QStringLiteral("0303010037"));

    // procedure(sus, true) looks through a billing bulletin. The bulletin is created first, and
    // its returned id keys the SUS item flagged 'T' as principal.
    const int boletim = BillingServices(h.c).boletim(sus, 1, QStringLiteral("I"), diasAtras(3));
    h.c.execute(QStringLiteral("INSERT INTO FAT_FATURAMENTO_ITENS_SUS (ID, CD_FATURAMENTO, CD_PROCEDIMENTO, "
                               "QUANTIDADE, FL_PROCEDIMENTO_PRINCIPAL) VALUES (1, ?, '0411010034', 1, 'T')"),
                {boletim});
    QCOMPARE(q.procedure(sus, true), QStringLiteral("0411010034"));
}

CORVALIS_TEST_GUILESS_MAIN(tst_DischargeScreenQueries)
#include "tst_DischargeScreenQueries.moc"
