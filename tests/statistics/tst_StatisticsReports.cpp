// The census and statistics reports on the hand-computed March 2026 of the
// statistics fixture: what they print, and the checks of their screens.

#include "CensusReport.h"
#include "CihIssueReport.h"
#include "HospitalStatisticsReport.h"
#include "InsurerAdmissionsReport.h"
#include "ReportTestSupport.h"
#include "StatisticsFixture.h"
#include "TEstatisticaInternacao.h"
#include "TestMain.h"
#include "TestSession.h"
#include "db/Connection.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// "Today" of every test: the figures are of March 2026.
const QDateTime Now(QDate(2026, 4, 15), QTime(10, 0));

// Splits the rendered text at newlines and looks for an exact whole line. This way "summary: Total
// de Pacientes-Dia: 1" cannot also match a line holding a total of 18, as a plain substring search
// would.
bool hasLine(const QString &text, const QString &line)
{
    return text.split(u'\n').contains(line);
}

} // namespace

// Every slot shares one session and one fixture, built once in initTestCase, and the database is
// never reset between tests. Rows that one slot writes, such as generated statistics or CIH
// records, remain for the slots after it, which Qt Test runs in declaration order.
class tst_StatisticsReports : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The session is created first because the fixture is built on its connection.
        m_session = std::make_unique<TestSession>();
        m_fixture.build(m_session->connection());
    }
    void cleanupTestCase() { m_session.reset(); }

    void census_data();
    void census();
    void censusRefusals_data();
    void censusRefusals();
    void generalStatistics_data();
    void generalStatistics();
    void generalStatisticsNotGenerated();
    void insurerAdmissions_data();
    void insurerAdmissions();
    void cihIssues();

private:
    // Returns a reference into the session, so it is valid only between initTestCase and
    // cleanupTestCase.
    Connection &connection() { return m_session->connection(); }
    std::unique_ptr<TestSession> m_session;
    StatisticsFixture m_fixture;
};

// Each row gives a census kind, the DATA value in the format of that kind (dd/MM/yyyy for daily,
// MM/yyyy for monthly) and the lines that must appear whole. The kind is stored as an int and cast
// back to the enum in census().
void tst_StatisticsReports::census_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QStringList>("lines");
    const int daily = int(CensusReport::Kind::Daily);
    // In the month row below, the occupancy rate is patient-days over bed-days as a percentage: 18
    // / 145 * 100 = 12.41. The report prints it with a decimal comma.
    const int monthly = int(CensusReport::Kind::Monthly);
    // 08/03: s3 in since 06/03, moved to room 20 at 15:00; nobody else.
    QTest::newRow("a day") << daily << QStringLiteral("08/03/2026")
                           << QStringList {QStringLiteral("detail: 1 - PACIENTES EXISTENTES AS 0H | 1"),
                                           QStringLiteral("detail: 7 - PACIENTES EXISTENTES AS 24H | 1"),
                                           QStringLiteral("detail: 8 - PACIENTES-DIA | 1"),
                                           QStringLiteral("summary: Total de Pacientes-Dia: 1")};
    // 05/03: the same-day stay counts one patient-day, of its insurer.
    QTest::newRow("a same-day stay") << daily << QStringLiteral("05/03/2026")
                                     << QStringList {QStringLiteral("detail: 2 - ENTRADAS | 1"),
                                                     QStringLiteral("detail: 8 - PACIENTES-DIA | 1"),
                                                     QStringLiteral("summary: Total de Pacientes-Dia: 1")};
    // The month: 18 patient-days, 15 of them SUS, 3 of the private insurer.
    QTest::newRow("the month") << monthly << QStringLiteral("03/2026")
                               << QStringList {QStringLiteral("detail: 8 - PACIENTES-DIA | 18"),
                                               QStringLiteral("detail: 9 - LEITOS-DIA | 145"),
                                               QStringLiteral("detail: 11 - TAXA DE OCUPACAO (%) | 12,41"),
                                               QStringLiteral("summary: Total de Pacientes-Dia: 18")};
    // A month without in-patients: the summary, and empty sections with 0.
    QTest::newRow("an empty month") << monthly << QStringLiteral("01/2025")
                                    << QStringList {QStringLiteral("detail: 8 - PACIENTES-DIA | 0"),
                                                    QStringLiteral("summary: Total de Pacientes-Dia: 0")};
}

// Renders the census for the row's kind and date with the clock fixed at Now, then requires each
// expected line to appear whole. A failure message shows the missing line followed by the full
// text.
void tst_StatisticsReports::census()
{
    QFETCH(int, kind);
    QFETCH(QString, data);
    QFETCH(QStringList, lines);
    const CensusReport report(static_cast<CensusReport::Kind>(kind));
    const QString text = renderReport(connection(), report, {{QStringLiteral("DATA"), data}}, Now);
    for (const QString &line : lines)
        QVERIFY2(hasLine(text, line), qPrintable(line + QStringLiteral("\n") + text));
    // Every census render must hold exactly three bar charts, even the render of a month without
    // in-patients.
    QCOMPARE(text.count(QStringLiteral("[gráfico de barras")), 3);
}

// Each row gives the census kind, the typed DATA value and the exact refusal message. An empty
// message means the value must be accepted.
void tst_StatisticsReports::censusRefusals_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("refusal");
    const int daily = int(CensusReport::Kind::Daily);
    const int monthly = int(CensusReport::Kind::Monthly);
    const QString badDay = QStringLiteral("Data inválida para a visualização do Censo Diário, verifique!");
    // Now is 15/04/2026, and the daily census accepts only days before today. Today and tomorrow
    // are therefore refused, while yesterday passes.
    QTest::newRow("today") << daily << QStringLiteral("15/04/2026") << badDay;
    QTest::newRow("tomorrow") << daily << QStringLiteral("16/04/2026") << badDay;
    // 31 February is not a real date, so it gets the same refusal as a day that has not yet
    // passed.
    QTest::newRow("not a date") << daily << QStringLiteral("31/02/2026") << badDay;
    QTest::newRow("yesterday") << daily << QStringLiteral("14/04/2026") << QString();
    // Within the current year a month is accepted only if it is below the current month (4). April
    // and September are therefore refused with the same message.
    QTest::newRow("the current month") << monthly << QStringLiteral("04/2026")
                                       << QStringLiteral("O para o ano informado(2026), o mês informado(4) deve ser "
                                                         "menor que o corrente(4), verifique!");
    QTest::newRow("a later month") << monthly << QStringLiteral("09/2026")
                                   << QStringLiteral("O para o ano informado(2026), o mês informado(9) deve ser "
                                                     "menor que o corrente(4), verifique!");
    // A year after the current one is refused by its own message, even for a month below 4.
    QTest::newRow("a later year") << monthly << QStringLiteral("01/2027")
                                  << QStringLiteral("O ano informado(2027) devem ser menor ou igual ao atual(2026), "
                                                    "verifique!");
    QTest::newRow("the previous month") << monthly << QStringLiteral("03/2026") << QString();
    // December 2025 passes even though 12 is above the current month 4, because the month limit
    // applies only to the current year.
    QTest::newRow("a later month of an earlier year") << monthly << QStringLiteral("12/2025") << QString();
}

void tst_StatisticsReports::censusRefusals()
{
    QFETCH(int, kind);
    QFETCH(QString, data);
    QFETCH(QString, refusal);
    const CensusReport report(static_cast<CensusReport::Kind>(kind));
    const auto refused = refusalOf(connection(), report, {{QStringLiteral("DATA"), data}}, Now);
    // Comparing the message, or an empty string when nothing was refused, lets accepted rows and
    // refused rows share one check.
    QCOMPARE(refused ? refused->message : QString(), refusal);
    // The defaults (yesterday, the previous month) are accepted.
    QVERIFY(!refusalOf(connection(), report, {}, Now));
}

void tst_StatisticsReports::generalStatistics_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("lines");
    // TIPO is passed as text: "0" selects the monthly view and "1" the yearly view. For mortality
    // only the group header is checked.
    QTest::newRow("monthly") << QStringLiteral("0")
                             << QStringList {
                                    QStringLiteral("group-header: 13 - TAXA DE OCUPAÇÃO DO HOSPITAL"),
                                    QStringLiteral("detail: TAXA DE OCUPAÇÃO DO HOSPITAL | 18,00 | 145,00 | 12,41"),
                                    // Average stay: shown although its quantity is 0; the total is the
                                    // hospital-wide average (20 days / 5 exits).
                                    QStringLiteral("group-header: 17 - MEDIA DE PERMANENCIA POR ESPECIALIDADE"),
                                    QStringLiteral("group-footer: Total: 4,00"),
                                    // Mortality: 1 death among the 3 exits of Cirurgia.
                                    QStringLiteral("group-header: 28 - TAXA DE MORTALIDADE POR ESPECIALIDADE"),
                                };
    // In this run only March 2026 is generated. The yearly sums therefore stay at 18 and 145, and
    // the mean of the twelve monthly rates is 12.41 / 12 = 1.03.
    QTest::newRow("yearly") << QStringLiteral("1")
                            << QStringList {
                                   QStringLiteral("group-header: 13 - TAXA DE OCUPAÇÃO DO HOSPITAL"),
                                   // Patient-days and bed-days summed; the rate is the mean of twelve months.
                                   QStringLiteral("detail: TAXA DE OCUPAÇÃO DO HOSPITAL | 18,00 | 145,00 | 1,03"),
                               };
}

// Each row regenerates March 2026, writes it, and then builds the yearly figures for 2026. Both
// views therefore read stored figures, whichever row runs first.
void tst_StatisticsReports::generalStatistics()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, lines);
    TEstatisticaInternacao generator(connection());
    generator.GeraDadosMes(2026, 3);
    // The month is written before the year is generated, since the yearly row expects March's 18
    // patient-days and 145 bed-days as its sums.
    generator.GravaDadosMes();
    generator.GeraDadosAno(2026);
    const HospitalStatisticsReport report;
    const QString text
        = renderReport(connection(), report,
                       {{QStringLiteral("MES_ANO"), QStringLiteral("03/2026")}, {QStringLiteral("TIPO"), kind}}, Now);
    for (const QString &line : lines)
        QVERIFY2(hasLine(text, line), qPrintable(line + QStringLiteral("\n") + text));
    // Code 33 is listed per insurer, with its physicians inside.
    const qsizetype code33 = text.indexOf(QStringLiteral("group-header: 33 - "));
    QVERIFY(code33 > 0);
    QVERIFY(text.indexOf(QStringLiteral("group-header: Unimed d'Oeste"), code33) > code33);
}

void tst_StatisticsReports::generalStatisticsNotGenerated()
{
    const HospitalStatisticsReport report;
    const QString text
        = renderReport(connection(), report, {{QStringLiteral("MES_ANO"), QStringLiteral("02/2024")}}, Now);
    // February 2024 was never generated, so the report renders without a single detail line.
    QVERIFY(!text.contains(QStringLiteral("detail:")));
    // A yearly report of the current year is accepted for an earlier month.
    QVERIFY(!refusalOf(
        connection(), report,
        {{QStringLiteral("MES_ANO"), QStringLiteral("03/2026")}, {QStringLiteral("TIPO"), QStringLiteral("1")}}, Now));
    // April 2026 is the month of Now, so the yearly view is refused with the same message as the
    // monthly census.
    const auto refused = refusalOf(
        connection(), report,
        {{QStringLiteral("MES_ANO"), QStringLiteral("04/2026")}, {QStringLiteral("TIPO"), QStringLiteral("1")}}, Now);
    QVERIFY(refused);
    QCOMPARE(refused->message,
             QStringLiteral("O para o ano informado(2026), o mês informado(4) deve ser menor que o "
                            "corrente(4), verifique!"));
}

void tst_StatisticsReports::insurerAdmissions_data()
{
    // TIPO "0" covers the whole year with an empty MES, and TIPO "1" covers the single month named
    // by MES.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QStringList>("lines");
    // Entries of 2026: s2 and s8 of the private insurer in March; s1 (February) and s3, s4, s7
    // (March) of SUS; the cancelled and the emergency-care admissions count nowhere.
    QTest::newRow("the year") << QStringLiteral("0") << QString()
                              << QStringList {QStringLiteral("summary: Total de Internamentos: 6")};
    // March counts 5 because, of the six entries of 2026, the entry of s1 falls in February.
    QTest::newRow("March") << QStringLiteral("1") << QStringLiteral("3")
                           << QStringList {QStringLiteral("summary: Total de Internamentos: 5"),
                                           QStringLiteral("Período: Março/2026")};
    // January has no entries, yet the report still renders with a zero total and, as
    // insurerAdmissions checks, a pie chart.
    QTest::newRow("a month without admissions") << QStringLiteral("1") << QStringLiteral("1")
                                                << QStringList {QStringLiteral("summary: Total de Internamentos: 0")};
}

void tst_StatisticsReports::insurerAdmissions()
{
    QFETCH(QString, kind);
    QFETCH(QString, month);
    QFETCH(QStringList, lines);
    const InsurerAdmissionsReport report;
    const ReportValues values {{QStringLiteral("TIPO"), kind},
                               {QStringLiteral("ANO"), QStringLiteral("2026")},
                               {QStringLiteral("MES"), month}};
    const QString text = renderReport(connection(), report, values, Now);
    for (const QString &line : lines)
        QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral("\n") + text));
    QVERIFY(text.contains(QStringLiteral("[gráfico de pizza")));
    // A single-month view with no month is refused.
    const auto refused = refusalOf(
        connection(), report, {{QStringLiteral("TIPO"), QStringLiteral("1")}, {QStringLiteral("MES"), QString()}}, Now);
    QVERIFY(refused);
    QCOMPARE(refused->message, QStringLiteral("Você deve selecionar um mês, verifique!"));
}

void tst_StatisticsReports::cihIssues()
{
    Connection &c = connection();
    // Exported records: two in March (one per insurer), one in May; one not exported.
    const RowSet stays = c.select(QStringLiteral("SELECT CD_INTERNAMENTO, CD_CONVENIO FROM INT_INTERNAMENTOS "
                                                 "WHERE TP_INTERNAMENTO = 'I' ORDER BY CD_INTERNAMENTO"));
    QVERIFY(stays.rows().size() >= 4);
    // Each record gives a stay index, the EXPORTADO flag ('T' or 'F') and the export time.
    const struct
    {
        int stay;
        const char *exported;
        QDateTime at;
    } records[] = {{0, "T", StatisticsFixture::at(3, 10, 9)},
                   {1, "T", StatisticsFixture::at(3, 20, 9)},
                   {2, "T", StatisticsFixture::at(5, 2, 9)},
                   {3, "F", StatisticsFixture::at(3, 21, 9)}};
    // Each record is inserted for the stay code found in the first column of the selected row.
    for (const auto &r : records)
        c.execute(QStringLiteral("INSERT INTO INT_CIH_INTERNACAO (CD_INTERNACAO, EXPORTADO, DT_EXPORTACAO) "
                                 "VALUES (?, ?, ?)"),
                  {stays.rows().at(r.stay).at(0), QString::fromLatin1(r.exported), r.at});
    const CihIssueReport report;
    // Renders with TIPO kind, ANO 2026 and one period parameter, whose name depends on the kind:
    // MES, TRIMESTRE or SEMESTRE.
    const auto render = [&](const QString &kind, const QString &part, const QString &value) {
        return renderReport(
            c, report, {{QStringLiteral("TIPO"), kind}, {QStringLiteral("ANO"), QStringLiteral("2026")}, {part, value}},
            Now);
    };
    // Kind "0" is the whole year, and its output holds months 3 and 5 even though MES is 1, so the
    // month does not narrow it. The unexported March record is left out, which gives 2 for March
    // and 1 for May.
    const QString year = render(QStringLiteral("0"), QStringLiteral("MES"), QStringLiteral("1"));
    QVERIFY2(hasLine(year, QStringLiteral("group-header: Competência: 3/2026")), qPrintable(year));
    QVERIFY(hasLine(year, QStringLiteral("group-footer: Total do Mês: 2")));
    QVERIFY(hasLine(year, QStringLiteral("group-footer: Total do Mês: 1")));
    // The summary total equals the sum of the months' totals.
    QVERIFY(hasLine(year, QStringLiteral("summary: Total do Relatório: 3")));
    // The first quarter holds only the two exported March records.
    const QString firstQuarter = render(QStringLiteral("2"), QStringLiteral("TRIMESTRE"), QStringLiteral("1"));
    QVERIFY(hasLine(firstQuarter, QStringLiteral("summary: Total do Relatório: 2")));
    // Kind "3" with month 5 holds only May's single record.
    const QString may = render(QStringLiteral("3"), QStringLiteral("MES"), QStringLiteral("5"));
    QVERIFY(hasLine(may, QStringLiteral("summary: Total do Relatório: 1")));
    // No record falls in the second semester, from July to December, so the total is 0.
    const QString secondSemester = render(QStringLiteral("1"), QStringLiteral("SEMESTRE"), QStringLiteral("2"));
    QVERIFY(hasLine(secondSemester, QStringLiteral("summary: Total do Relatório: 0")));
}

CORVALIS_TEST_MAIN(tst_StatisticsReports)
#include "tst_StatisticsReports.moc"
