/*
 * Tests SurgeryStatistics. Static rules (validate, groupEnabled, record, porteIndex) are checked
 * on hand-built attendances and requests. A database round trip is checked through load,
 * getEstatCirurgia and store. The helpers build an admission that passes every check and a request
 * that answers every enabled group, so each test changes only the part it examines. Enabled groups
 * depend on size, sex and kind, as enablingRules shows.
 */
#include "MovementTestSupport.h"
#include "TestMain.h"

#include "SurgeryStatistics.h"
#include "services/OperacaoRecusada.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

using S = SurgeryStatistics;

namespace {

// The refusal for a missing size or an unanswered enabled group.
const QString Todos = QStringLiteral("É necessário informar todos os dados, verifique!");

// Every enabled group answered "Não", the size and date given.
S::Request complete(const S::Attendance &a, int porte, const QDate &data)
{
    S::Request r;
    r.codigo = a.codigo;
    r.kind = a.kind;
    r.porte = porte;
    r.data = data.toString(QStringLiteral("dd/MM/yyyy"));
    // Only enabled groups get an answer; disabled ones stay unset, as the screen would leave them.
    for (int g = 0; g < S::GroupCount; ++g)
        if (S::groupEnabled(S::Group(g), porte, a))
            r.groups[g] = false;
    return r;
}

// A found admission with code 5; the caller sets the dates and sex.
S::Attendance admission(const QDateTime &in, const QDateTime &out, bool woman)
{
    S::Attendance a;
    a.encontrado = true;
    a.codigo = 5;
    a.kind = S::Kind::Admission;
    a.dtAtendimento = in;
    a.dtSaida = out;
    a.feminino = woman;
    return a;
}

} // namespace

class tst_SurgeryStatistics : public QObject
{
    Q_OBJECT
private slots:
    void checks_data();
    void checks();
    void enablingRules();
    void storesAndReadsBack();
    void storesUnderTheKindLoaded();
};

void tst_SurgeryStatistics::checks_data()
{
    QTest::addColumn<int>("porte");
    QTest::addColumn<int>("dayOffset"); // surgery date relative to today
    QTest::addColumn<QString>("dateText"); // overrides the date when set
    QTest::addColumn<int>("unanswered"); // a group left without a choice, -1 none
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("message");

    // The admission runs from three days ago to now.
    QTest::newRow("none, nothing asked") << 0 << 0 << "" << -1 << true << "";
    QTest::newRow("small today") << 1 << 0 << "" << -1 << true << "";
    // The admission began three days ago, so a surgery on that day passes and the day before is
    // refused.
    QTest::newRow("on the admission day") << 2 << -3 << "" << -1 << true << "";
    QTest::newRow("day before the admission")
        << 2 << -4 << "" << -1 << true << "A data informada não pode ser menor que a data de internamento, verifique!";
    QTest::newRow("tomorrow") << 3 << 1 << "" << -1 << true
                              << "A data informada não pode ser maior que a data atual, verifique!";
    QTest::newRow("not a date") << 1 << 0 << "31/02/2024" << -1 << true
                                << "A data informada não é uma data válida, verifique!";
    QTest::newRow("nothing loaded") << 1 << 0 << "" << -1 << false
                                    << "Não foi selecionado nenhum atendimento para o movimento, verifique!";
    QTest::newRow("no size") << -1 << 0 << "" << -1 << true << Todos;
    // Size 1 for a woman in an admission enables both caudal and twins. Otherwise resetting them
    // would change nothing and the row would pass.
    QTest::newRow("caudal unanswered") << 1 << 0 << "" << int(S::Caudal) << true << Todos;
    QTest::newRow("twins unanswered") << 1 << 0 << "" << int(S::Gemelar) << true << Todos;
}

void tst_SurgeryStatistics::checks()
{
    QFETCH(int, porte);
    QFETCH(int, dayOffset);
    QFETCH(QString, dateText);
    QFETCH(int, unanswered);
    QFETCH(bool, loaded);
    QFETCH(QString, message);
    const QDateTime now = QDateTime::currentDateTime();
    // Admission from three days ago until now, for a woman.
    S::Attendance a = admission(now.addDays(-3), now, true);
    a.encontrado = loaded;
    S::Request r = complete(a, porte, QDate::currentDate().addDays(dayOffset));
    if (!dateText.isEmpty())
        r.data = dateText;
    if (unanswered >= 0)
        r.groups[unanswered].reset();
    // An attendance that was not found also carries code 0.
    if (!loaded)
        r.codigo = 0;
    const auto recusa = S::validate(r, a);
    if (message.isEmpty()) {
        QVERIFY(!recusa);
        return;
    }
    QVERIFY(recusa);
    QCOMPARE(recusa->mensagem, message);
    // Every refusal has the class title and is an information.
    QCOMPARE(recusa->titulo, S::Titulo);
    QCOMPARE(recusa->tipo, Recusa::Tipo::Informacao);
}

void tst_SurgeryStatistics::enablingRules()
{
    const QDateTime now = QDateTime::currentDateTime();
    const S::Attendance woman = admission(now.addDays(-1), now, true);
    const S::Attendance man = admission(now.addDays(-1), now, false);
    S::Attendance emergency = woman;
    emergency.kind = S::Kind::EmergencyCare;
    QVERIFY(!S::groupEnabled(S::Geral, 0, woman));
    QVERIFY(S::groupEnabled(S::Geral, 1, man));
    QVERIFY(S::groupEnabled(S::Cesarea, 2, woman));
    for (const S::Group g : {S::PartoDomiciliar, S::PartoNormal, S::Gemelar, S::Amniocentese, S::Cesarea}) {
        QVERIFY(!S::groupEnabled(g, 3, man));
        QVERIFY(!S::groupEnabled(g, 3, emergency));
    }
    // A man's obstetric groups are stored false whatever the screen held.
    S::Request r = complete(man, 1, QDate::currentDate());
    r.groups[S::Cesarea] = true;
    r.groups[S::Geral] = true;
    // Size 1 maps to 'P'. Together with 'M' for 2 and 'N' for 0 in storesAndReadsBack and
    // porteIndex("G") = 3, this gives the order N, P, M, G.
    const TEstatCirurgia e = S::record(r, man, {});
    QVERIFY(!e.IS_CESAREA);
    QVERIFY(e.IS_ANESTESIA_GERAL);
    QCOMPARE(e.TP_CIRURGIA, QStringLiteral("P"));
    QCOMPARE(S::porteIndex(QStringLiteral("G")), 3);
}

void tst_SurgeryStatistics::storesAndReadsBack()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(3));
    SurgeryStatistics stats(h.c);
    // The fixture's patient is a woman, and no statistics record exists yet, so CD_ATENDIMENTO
    // reads 0.
    const S::Attendance a = stats.load(internacao, S::Kind::Admission);
    QVERIFY(a.encontrado);
    QVERIFY(a.feminino);
    QCOMPARE(stats.getEstatCirurgia(internacao, S::Kind::Admission).CD_ATENDIMENTO, 0);
    S::Request r = complete(a, 2, QDate::currentDate().addDays(-1));
    r.groups[S::Raquidiana] = true;
    r.groups[S::Cesarea] = true;
    stats.store(r, a, stats.getEstatCirurgia(internacao, S::Kind::Admission));
    TEstatCirurgia e = stats.getEstatCirurgia(internacao, S::Kind::Admission);
    QCOMPARE(e.CD_ATENDIMENTO, internacao);
    QCOMPARE(e.TP_CIRURGIA, QStringLiteral("M"));
    QCOMPARE(e.DT_CIRURGIA, QDate::currentDate().addDays(-1));
    QVERIFY(e.IS_ANESTESIA_RAQUIDIANA);
    QVERIFY(e.IS_CESAREA);
    QVERIFY(!e.IS_ANESTESIA_GERAL);
    // Stored again as "Não houve": one record, every fact off, the date kept.
    stats.store(complete(a, 0, {}), a, e);
    e = stats.getEstatCirurgia(internacao, S::Kind::Admission);
    QCOMPARE(e.TP_CIRURGIA, QStringLiteral("N"));
    QVERIFY(!e.IS_CESAREA);
    QCOMPARE(e.DT_CIRURGIA, QDate::currentDate().addDays(-1));
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_ESTAT_CIRURGIA"), 1);
    // An unknown admission code is not found.
    QVERIFY(!stats.load(internacao + 1, S::Kind::Admission).encontrado);
}

void tst_SurgeryStatistics::storesUnderTheKindLoaded()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(3));
    SurgeryStatistics stats(h.c);
    const S::Attendance a = stats.load(internacao, S::Kind::Admission);
    S::Request r = complete(a, 0, {});
    // The clerk switched the kind to emergency care after loading.
    r.kind = S::Kind::EmergencyCare;
    // The record is stored under the loaded attendance's kind, 'I', not the request's changed
    // kind.
    stats.store(r, a, {});
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_ESTAT_CIRURGIA WHERE TP_ATENDIMENTO = 'I'"), 1);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_ESTAT_CIRURGIA WHERE TP_ATENDIMENTO = 'P'"), 0);
}

CORVALIS_TEST_GUILESS_MAIN(tst_SurgeryStatistics)
#include "tst_SurgeryStatistics.moc"
