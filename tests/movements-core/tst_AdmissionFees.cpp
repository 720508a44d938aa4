/*
 * Tests the AdmissionFees service, which checks fee lines and stores them for one admission. Each
 * test builds a fresh TestDatabase and a FeeDesk, then drives validate, store, line, load, remove
 * and statusText, and reads INT_INTERNAMENTO_TAXA back to check the results. A refusal comes back
 * in two ways: validate returns it as an optional Recusa, and store or remove throws
 * OperacaoRecusada. The tests check that both ways agree. Another desk acting is stood in for by
 * writing IS_FATURADO straight into the admission's row.
 */
#include "MovementTestSupport.h"
#include "TestMain.h"

#include "AdmissionFees.h"
#include "services/OperacaoRecusada.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

// Lets QTest::addColumn and QFETCH carry Recusa::Campo in data rows; without it the enum cannot be
// a column type.
Q_DECLARE_METATYPE(Recusa::Campo)

namespace {

// A private admission with two fees of its insurer (10: 40.00, 11:
// inactive) and one of SUS (12).
struct FeeDesk
{
    // Fees 10 and 11 are registered under the same insurer the admission uses, while fee 12 sits
    // under insurer 1, which the admission does not use.
    explicit FeeDesk(TestDatabase &db)
        : h(db)
    {
        internacao = h.admit(h.patient(), 10, 1, diasAtras(2), h.unimed);
        fee(10, QStringLiteral("TAXA DE SALA"), 40.0, h.unimed, true);
        fee(11, QStringLiteral("TAXA ANTIGA"), 15.0, h.unimed, false);
        fee(12, QStringLiteral("TAXA SUS"), 7.5, 1, true);
    }
    // Writes one register row; active is stored as the text "T" or "F" in FL_ATIVO.
    void fee(int code, const QString &name, double price, int insurer, bool active)
    {
        h.c.execute(QStringLiteral("INSERT INTO INT_TAXAS_INTERNAMENTO (CD_TAXA, NM_TAXA, VL_TAXA, CD_CONVENIO, "
                                   "FL_ATIVO) VALUES (?, ?, ?, ?, ?)"),
                    {code, name, price, insurer, active ? QStringLiteral("T") : QStringLiteral("F")});
    }
    // Overwrites IS_FATURADO of the fixture's admission; the data rows use "F" (accepted), "G" and
    // "T" (both refused).
    void billing(const QString &state)
    {
        h.c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET IS_FATURADO = ? WHERE CD_INTERNAMENTO = ?"),
                    {state, internacao});
    }
    // Counts only the fixture admission's lines, so rows of any other admission never affect the
    // checks.
    int lines()
    {
        return h.count("SELECT COUNT(*) FROM INT_INTERNAMENTO_TAXA WHERE CD_INTERNAMENTO = ?", {internacao});
    }

    Hospital h;
    // Code returned by admit; every helper above and every test targets it.
    int internacao = 0;
};

} // namespace

class tst_AdmissionFees : public QObject
{
    Q_OBJECT
private slots:
    void checksOfStoring_data();
    void checksOfStoring();
    void storesQuantityTimesPrice();
    void sameFeeReplacesItsLine();
    void billedElsewhereAfterLoadingIsRefused();
    void statusAndRemoval();
};

// Each row is one attempt to store; an empty message means validate accepts and store writes one
// line.
void tst_AdmissionFees::checksOfStoring_data()
{
    QTest::addColumn<int>("admission"); // 0: the fixture's, -1: none
    QTest::addColumn<QString>("billing");
    QTest::addColumn<int>("fee");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<Recusa::Campo>("field");

    const QString naoLocalizada = QStringLiteral("Taxa de internamento não localizada, verifique!");
    const QString cobranca
        = QStringLiteral("A cobrança deste internamento já foi gerada, as taxas não podem ser alteradas, verifique!");
    QTest::newRow("accepted") << 0 << "F" << 10 << 1.0 << QString() << Recusa::Campo::Nenhum;
    QTest::newRow("no fee") << 0 << "F" << 0 << 1.0 << QStringLiteral("É necessário informar uma taxa, verifique!")
                            << Recusa::Campo::Taxa;
    QTest::newRow("quantity 0") << 0 << "F" << 10 << 0.0
                                << QStringLiteral("É necessário informar uma quantidade, verifique!")
                                << Recusa::Campo::Quantidade;
    QTest::newRow("negative quantity") << 0 << "F" << 10 << -2.0
                                       << QStringLiteral("É necessário informar uma quantidade, verifique!")
                                       << Recusa::Campo::Quantidade;
    // Fee 12 exists and is active, but its insurer differs from the admission's, so it gets the
    // same not-located message as the unknown code 99.
    QTest::newRow("fee of another insurer") << 0 << "F" << 12 << 1.0 << naoLocalizada << Recusa::Campo::Taxa;
    QTest::newRow("unknown fee") << 0 << "F" << 99 << 1.0 << naoLocalizada << Recusa::Campo::Taxa;
    // Fee 11 belongs to the right insurer but has FL_ATIVO "F", and is refused with its own
    // message.
    QTest::newRow("inactive fee") << 0 << "F" << 11 << 1.0
                                  << QStringLiteral("Esta taxa encontra-se desativada, verifique!")
                                  << Recusa::Campo::Taxa;
    QTest::newRow("billing generated") << 0 << "G" << 10 << 1.0 << cobranca << Recusa::Campo::Internacao;
    QTest::newRow("billed") << 0 << "T" << 10 << 1.0 << cobranca << Recusa::Campo::Internacao;
    // -1 is turned into the fixture's code + 1, a code no admission has, because the fixture
    // admits only one.
    QTest::newRow("unknown admission") << -1 << "F" << 10 << 1.0
                                       << QStringLiteral("Código de internamento inválido, verifique!")
                                       << Recusa::Campo::Internacao;
}

void tst_AdmissionFees::checksOfStoring()
{
    QFETCH(int, admission);
    QFETCH(QString, billing);
    QFETCH(int, fee);
    QFETCH(double, quantity);
    QFETCH(QString, message);
    QFETCH(Recusa::Campo, field);
    TestDatabase db;
    FeeDesk d(db);
    d.billing(billing);
    // Example: if the fixture admitted code 7, the "unknown admission" row validates and stores
    // against 8.
    const int internacao = admission < 0 ? d.internacao + 1 : d.internacao;
    AdmissionFees fees(d.h.c);
    const auto recusa = fees.validate(internacao, fee, quantity);
    if (message.isEmpty()) {
        QVERIFY(!recusa);
        // Stores only after an accepted validate, and exactly one line must appear.
        fees.store(internacao, fee, quantity);
        QCOMPARE(d.lines(), 1);
        return;
    }
    // Only the unknown-admission refusal carries the title "Internamento!"; every other refusal
    // uses AdmissionFees::Titulo.
    const QString title
        = field == Recusa::Campo::Internacao && admission < 0 ? QStringLiteral("Internamento!") : AdmissionFees::Titulo;
    QCOMPARE_RECUSA(recusa, message, Recusa::Tipo::Informacao, title, field);
    // store repeats the checks itself, so a caller that skips validate still gets an exception and
    // no row.
    QVERIFY_THROWS_EXCEPTION(OperacaoRecusada, fees.store(internacao, fee, quantity));
    QCOMPARE(d.lines(), 0);
}

void tst_AdmissionFees::storesQuantityTimesPrice()
{
    TestDatabase db;
    FeeDesk d(db);
    // 2.5 × 40.00 = 100.00; the returned FeeLine and the stored row must both hold that total.
    const FeeLine l = AdmissionFees(d.h.c).store(d.internacao, 10, 2.5);
    QCOMPARE(l.total, 100.0);
    const RowSet rows = d.h.c.select(QStringLiteral("SELECT QUANTIDADE, VL_UNITARIO, VL_TOTAL FROM "
                                                    "INT_INTERNAMENTO_TAXA WHERE CD_INTERNAMENTO = ? AND CD_TAXA = 10"),
                                     {d.internacao});
    QCOMPARE(rows.value(0, 0).toDouble(), 2.5);
    QCOMPARE(rows.value(0, 1).toDouble(), 40.0);
    QCOMPARE(rows.value(0, 2).toDouble(), 100.0);
}

// A second store of the same fee on the same admission replaces the line. It takes quantity 2 and
// reads the price from the register again, 50, so the total is 2 × 50 = 100, and exactly one line
// remains.
void tst_AdmissionFees::sameFeeReplacesItsLine()
{
    TestDatabase db;
    FeeDesk d(db);
    AdmissionFees fees(d.h.c);
    fees.store(d.internacao, 10, 3);
    // The register changed the price meanwhile: the line takes the new one.
    d.h.c.execute(QStringLiteral("UPDATE INT_TAXAS_INTERNAMENTO SET VL_TAXA = 50 WHERE CD_TAXA = 10"));
    fees.store(d.internacao, 10, 2);
    QCOMPARE(d.lines(), 1);
    // line returns something testable for presence; it is empty when the admission has no line for
    // the fee.
    const auto l = fees.line(d.internacao, 10);
    QVERIFY(l);
    QCOMPARE(l->quantidade, 2.0);
    QCOMPARE(l->unitario, 50.0);
    QCOMPARE(l->total, 100.0);
    QCOMPARE(l->nome, QStringLiteral("TAXA DE SALA"));
}

// load sees the admission unbilled; the state is then changed to "G" underneath it. store and
// remove must still throw, so they read the billing state from the database and do not go by what
// load returned. The existing line keeps quantity 1.
void tst_AdmissionFees::billedElsewhereAfterLoadingIsRefused()
{
    TestDatabase db;
    FeeDesk d(db);
    AdmissionFees fees(d.h.c);
    fees.store(d.internacao, 10, 1);
    const AdmissionFees::Admission loaded = fees.load(d.internacao);
    QVERIFY(!loaded.faturada);
    // The billing desk generates the billing while the screen stays open.
    d.billing(QStringLiteral("G"));
    QVERIFY_THROWS_EXCEPTION(OperacaoRecusada, fees.store(d.internacao, 10, 5));
    QVERIFY_THROWS_EXCEPTION(OperacaoRecusada, fees.remove(d.internacao, 10));
    QCOMPARE(fees.line(d.internacao, 10)->quantidade, 1.0);
}

void tst_AdmissionFees::statusAndRemoval()
{
    TestDatabase db;
    FeeDesk d(db);
    AdmissionFees fees(d.h.c);
    // A default-constructed Admission gives the no-data text, with no database read needed.
    QCOMPARE(AdmissionFees::statusText({}), QStringLiteral("Status da fatura: Sem dados para visualizar."));
    QCOMPARE(AdmissionFees::statusText(fees.load(d.internacao)),
             QStringLiteral("Status da fatura: Cobrança não gerada."));
    fees.store(d.internacao, 10, 1);
    fees.remove(d.internacao, 10);
    QCOMPARE(d.lines(), 0);
    d.billing(QStringLiteral("G"));
    // After IS_FATURADO becomes "G", a fresh load shows the generated-billing text.
    QCOMPARE(AdmissionFees::statusText(fees.load(d.internacao)), QStringLiteral("Status da fatura: Cobrança gerada!."));
}

CORVALIS_TEST_GUILESS_MAIN(tst_AdmissionFees)
#include "tst_AdmissionFees.moc"
