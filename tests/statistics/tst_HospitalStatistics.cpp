// The census and statistics procedures against a month worked out by hand
// (StatisticsFixture.cpp states every stay and its figures).

#include "StatisticsFixture.h"
#include "TEstatisticaInternacao.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "db/DatabaseError.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace corvalis;
using corvalis::test::StatisticsFixture;
using corvalis::test::TestDatabase;

// Checks the admission statistics procedures, and the generator that stores their results, against
// one hand-computed fixture month that initTestCase builds once into a shared database.
// Data-driven slots pair a query with expected rows and compare them through sameRows, which
// tolerates rounding in numbers. Further slots cover the empty month, the daily census identity,
// and the INT_EST_MENSAL and INT_EST_ANUAL rows produced by GeraDadosMes, GravaDadosMes and
// GeraDadosAno. Others cover refusal of procedures whose result columns changed, and the
// command-line tool's exit codes. Slots run in declaration order, and later ones see what earlier
// ones wrote; the metatype declaration lets QList<QVariantList> serve as a QTest column.
Q_DECLARE_METATYPE(QList<QVariantList>)

namespace {

// Numbers compare to 1e-9; everything else exactly.
bool sameRows(const QList<QVariantList> &actual, const QList<QVariantList> &expected, QString *why)
{
    // Compares position by position and stops at the first mismatch, writing its reason into *why
    // for QVERIFY2; a different row count is reported before any cell is examined.
    if (actual.size() != expected.size()) {
        *why = QStringLiteral("%1 rows, expected %2").arg(actual.size()).arg(expected.size());
        return false;
    }
    for (qsizetype r = 0; r < actual.size(); ++r) {
        const QVariantList &a = actual.at(r);
        const QVariantList &e = expected.at(r);
        if (a.size() != e.size()) {
            *why = QStringLiteral("row %1 has %2 columns").arg(r).arg(a.size());
            return false;
        }
        for (qsizetype k = 0; k < a.size(); ++k) {
            const QVariant &x = a.at(k);
            const QVariant &y = e.at(k);
            // Whether a cell is numeric is decided by the expected value only. An int or double
            // expected cell is compared as a number, so an actual string "4" passes, while a null
            // actual fails even against 0.
            const bool numeric = y.typeId() == QMetaType::Double || y.typeId() == QMetaType::Int;
            // Only the actual text is trimmed, so an expected string carrying trailing spaces
            // could never match.
            const bool same = numeric ? (!x.isNull() && qAbs(x.toDouble() - y.toDouble()) < 1e-9)
                                      : x.toString().trimmed() == y.toString();
            if (!same) {
                *why
                    = QStringLiteral("row %1 column %2: %3, expected %4").arg(r).arg(k).arg(x.toString(), y.toString());
                return false;
            }
        }
    }
    return true;
}

// Builds one row of double cells, so sameRows compares every cell of it as a number; dailyCensus
// also uses it as a flat list of single values.
QVariantList items(std::initializer_list<double> values)
{
    QVariantList list;
    for (double v : values)
        list << v;
    return list;
}

} // namespace

class tst_HospitalStatistics : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void figures_data();
    void figures();
    void dailyCensus_data();
    void dailyCensus();
    void monthWithoutActivity();
    void unknownBreakdownIsRefused();
    void censusIdentityOnEveryDay();
    void generatedMonth_data();
    void generatedMonth();
    void regeneratingReplacesTheMonth();
    void generatedYear();
    void figuresFollowTheStaysAfterAGeneration();
    void answerWithoutAColumnIsRefused_data();
    void answerWithoutAColumnIsRefused();
    void commandLine();

private:
    // Created in initTestCase and used by every slot except answerWithoutAColumnIsRefused and
    // commandLine, which each open a database of their own.
    std::unique_ptr<TestDatabase> m_db;
    // Built into m_db by initTestCase; the _data slots read its clinica, cirurgia and
    // privateInsurer codes instead of fixed numbers.
    StatisticsFixture m_f;
};

void tst_HospitalStatistics::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    m_f.build(m_db->connection());
}

void tst_HospitalStatistics::figures_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QList<QVariantList>>("expected");
    const QString clinica = QStringLiteral("Clínica Médica");
    const QString cirurgia = QStringLiteral("Cirurgia");
    const QString sus = QStringLiteral("SUS - SISTEMA ÚNICO DE SAÚDE");
    const QString unimed = QStringLiteral("Unimed d'Oeste");
    const int c = m_f.clinica;
    const int x = m_f.cirurgia;
    const int u = m_f.privateInsurer;

    // Monthly census: 1 + 2 - 6 = 7; rates from 18 patient-days on 145 bed-days.
    QList<QVariantList> census;
    // Fifteen items in the procedure's row order, each becoming its own one-column row. Index 7 is
    // 18 patient-days and 8 is 145 bed-days, so 9 is the daily mean 18/31 and 10 the occupancy ≈
    // 12.41 percent. From 5 exits totalling 20 days, 11 is 20/5 = 4 and 12 is 2 deaths of 5 = 40.
    // Index 13 is 5 over the mean bed count 145/31 ≈ 4.68, and 14 is the 127 idle bed-days (145 −
    // 18) per exit = 25.4.
    const double values[] = {1, 5, 2, 1, 2, 5, 1, 18, 145, 18.0 / 31, 1800.0 / 145, 4, 40, 5 / (145.0 / 31), 127.0 / 5};
    for (double v : values)
        census << QVariantList {v};
    QTest::newRow("monthly census") << QStringLiteral("SELECT QT_ITEM FROM PP_INT_EST_CENSO_MENSAL(3, 2026)") << census;

    // The two placeholders are bound in figures. Ala A's 83 bed-days are 62 + 21 and Ala B's 62
    // give a daily mean of 62/31 = 2. Together they make the 145 reported by the specialty row.
    QTest::newRow("bed-days per sector, interdicted room and inactive bed")
        << QStringLiteral("SELECT NM_SETOR, NUM_LEITOS, NUM_LEITOS_DIA FROM PP_INT_EST_LEITOS_DIA_SETOR(?, ?)")
        << QList<QVariantList> {{QStringLiteral("Ala A"), 62.0 + 21, (62.0 + 21) / 31},
                                {QStringLiteral("Ala B"), 62.0, 2.0}};
    QTest::newRow("bed-days per specialty, the rooms' own")
        << QStringLiteral("SELECT CD_ESPECIALIDADE, NM_ESPECIALIDADE, NUM_LEITOS, NUM_LEITOS_DIA "
                          "FROM PP_INT_EST_LEITOS_DIA_ESP(?, ?)")
        << QList<QVariantList> {{c, clinica, 145, 145.0 / 31}};
    // Every room has a room type of its own: room 10 holds s1, s2, s3 (6 and 7
    // March) and s8 (7), room 20 s3 from the afternoon of the 8th, s4 and s7 (11).
    QTest::newRow("patient-days per room type at the census moment")
        << QStringLiteral("SELECT Q.CD_QUARTO, P.TOTAL, P.MEDIA, P.TOTAL_GERAL, P.PERCENTUAL_TOTAL_GERAL "
                          "FROM PP_INT_EST_PACIENTE_MES_TP_APOS(3, 2026) P "
                          "JOIN INT_QUARTO Q ON Q.CD_TIPO_QUARTO = P.CODIGO ORDER BY 1")
        << QList<QVariantList> {{10, 7, 7.0 / 31, 18, 700.0 / 18}, {20, 11, 11.0 / 31, 18, 1100.0 / 18}};
    // 7 + 11 = 18 patient-days, giving shares of 700/18 ≈ 38.9 and 1100/18 ≈ 61.1 percent, the
    // same split as the room types above.
    QTest::newRow("patient-days per sector at the census moment")
        << QStringLiteral("SELECT DESCRICAO, TOTAL, MEDIA, TOTAL_GERAL, PERCENTUAL_TOTAL_GERAL "
                          "FROM PP_INT_EST_PACIENTE_MES_SET(3, 2026)")
        << QList<QVariantList> {{QStringLiteral("Ala A"), 7, 7.0 / 31, 18, 700.0 / 18},
                                {QStringLiteral("Ala B"), 11, 11.0 / 31, 18, 1100.0 / 18}};
    QTest::newRow("patient-days per specialty")
        << QStringLiteral("SELECT CODIGO, TOTAL FROM PP_INT_EST_PACIENTE_MES_ESP(3, 2026)")
        << QList<QVariantList> {{x, 12}, {c, 6}};
    // The insurer split 12 + 3 + 3 adds up to the 18 patient-days; the SUS rows' 15 reappear as
    // the SUS occupancy numerator below.
    QTest::newRow("patient-days per insurer and specialty")
        << QStringLiteral("SELECT NM_CONVENIO, NM_ESPECIALIDADE, TOTAL FROM PP_INT_EST_PAC_MES_CONVESP(3, 2026)")
        << QList<QVariantList> {{sus, cirurgia, 12}, {sus, clinica, 3}, {unimed, clinica, 3}};
    // Sorted by insurer then specialty; each pair has 2 stays, and TOTAL_GERAL 6 is their sum over
    // the three pairs.
    QTest::newRow("stays with patient-days per insurer and specialty")
        << QStringLiteral("SELECT CD_CONVENIO, CD_ESPECIALIDADE, TOTAL, TOTAL_GERAL "
                          "FROM PP_INT_EST_INT_MES_CONVESP(3, 2026) ORDER BY 1, 2")
        << QList<QVariantList> {{1, c, 2, 6}, {1, x, 2, 6}, {u, c, 2, 6}};
    // 1800/145 is 18 of 145 bed-days as a percent, ≈ 12.41, the same rate as census item 10.
    QTest::newRow("hospital occupancy, year first") << QStringLiteral("SELECT * FROM PP_INT_EST_TAX_OCUP_HOS(2026, 3)")
                                                    << QList<QVariantList> {items({18, 145, 1800.0 / 145})};
    // 62 bed-days are 2 contracted beds over 31 days, and 15 SUS patient-days give 1500/62 ≈ 24.2
    // percent.
    QTest::newRow("SUS occupancy on 2 contracted beds")
        << QStringLiteral("SELECT * FROM PP_INT_EST_TAX_OCUP_SUS(3, 2026)")
        << QList<QVariantList> {items({15, 62, 1500.0 / 62})};
    // Shares of the 5 exits: 2/5 = 40 and 3/5 = 60 percent.
    QTest::newRow("exits per specialty") << QStringLiteral(
        "SELECT CODIGO, TOTAL, PERCENTUAL_TOTAL_GERAL FROM PP_INT_EST_ALTAS_MES_ESP(3, 2026)")
                                         << QList<QVariantList> {{x, 2, 40}, {c, 3, 60}};
    QTest::newRow("exits per sector at the discharge")
        << QStringLiteral("SELECT DESCRICAO, TOTAL FROM PP_INT_EST_ALTAS_MES_SET(3, 2026)")
        << QList<QVariantList> {{QStringLiteral("Ala A"), 2}, {QStringLiteral("Ala B"), 3}};
    QTest::newRow("exits per insurer") << QStringLiteral(
        "SELECT DESCRICAO, TOTAL FROM PP_INT_EST_ALTAS_MES_CONV(3, 2026)")
                                       << QList<QVariantList> {{sus, 4}, {unimed, 1}};
    // One row per length of stay. Five stays of 1, 6, 1, 4 and 8 days make 20 days, so MP_HOSPITAL
    // is 20/5 = 4 on every row.
    QTest::newRow("length of stay per specialty, insurer and length")
        << QStringLiteral("SELECT CD_ESPECIALIDADE, CD_CONVENIO, QT_DIAS, SUM_QT_PACIENTES, SUM_QT_MULTIPLICA, "
                          "MP_HOSPITAL FROM PP_INT_EST_MED_PERM_MES(3, 2026) ORDER BY 1, 2, 3")
        << QList<QVariantList> {
               {c, 1, 1, 1, 1, 4}, {c, 1, 6, 1, 6, 4}, {c, u, 1, 1, 1, 4}, {x, 1, 4, 1, 4, 4}, {x, 1, 8, 1, 8, 4}};
    // Only classes holding stays are returned. The lengths 1 and 1, 4 and 6, and 8 fill three
    // classes with 2, 2 and 1 of the 5 stays: 40, 40 and 20 percent.
    QTest::newRow("length classes") << QStringLiteral(
        "SELECT CD_CLASSE, NM_CLASSE, QT_PACIENTES, TOTAL_PACIENTES, PERCENTUAL_TOTAL_PACIENTES "
        "FROM PP_INT_EST_MED_PERM_CLASSE(3, 2026)")
                                    << QList<QVariantList> {{1, QStringLiteral("ATE 1 DIA"), 2, 5, 40},
                                                            {3, QStringLiteral("4 A 7 DIAS"), 2, 5, 40},
                                                            {4, QStringLiteral("8 A 15 DIAS"), 1, 5, 20}};
    QTest::newRow("entries per specialty")
        << QStringLiteral("SELECT CODIGO, TOTAL, TOTAL_GERAL FROM PP_INT_EST_ENTRADAS_MES(3, 2026, 'ESPECIALIDADE') "
                          "ORDER BY 1")
        << QList<QVariantList> {{c, 3, 5}, {x, 2, 5}};
    QTest::newRow("entries per first sector")
        << QStringLiteral("SELECT DESCRICAO, TOTAL FROM PP_INT_EST_ENTRADAS_MES(3, 2026, 'SETOR') ORDER BY 1")
        << QList<QVariantList> {{QStringLiteral("Ala A"), 3}, {QStringLiteral("Ala B"), 2}};
    // 3 and 2 of 5 entries give 60 and 40 percent, matching what the shares procedure returns in
    // the next row.
    QTest::newRow("entries per insurer") << QStringLiteral(
        "SELECT DESCRICAO, TOTAL, PERCENTUAL_TOTAL_GERAL "
        "FROM PP_INT_EST_ENTRADAS_MES(3, 2026, 'CONVENIO') ORDER BY 1")
                                         << QList<QVariantList> {{sus, 3, 60}, {unimed, 2, 40}};
    QTest::newRow("entries per insurer, shares")
        << QStringLiteral("SELECT NM_CONVENIO, QUANTIDADE, TOTAL_GERAL, PERCENTUAL "
                          "FROM PP_INT_EST_PERC_INTERN_CONV(3, 2026) ORDER BY 1")
        << QList<QVariantList> {{sus, 3, 5, 60}, {unimed, 2, 5, 40}};
    QTest::newRow("deaths per specialty")
        << QStringLiteral("SELECT CODIGO, TOTAL FROM PP_INT_EST_OBITO_MES_ESP(3, 2026, '') ORDER BY 1")
        << QList<QVariantList> {{c, 1}, {x, 1}};
    // Differs from the previous row only in the third argument, and keeps a single death, of the
    // clinica specialty.
    QTest::newRow("deaths of one type") << QStringLiteral(
        "SELECT CODIGO, TOTAL FROM PP_INT_EST_OBITO_MES_ESP(3, 2026, '42')")
                                        << QList<QVariantList> {{c, 1}};
    // 1 death of 3 exits and 1 of 2 are the figures behind the mortality rates 100/3 and 50
    // checked in generatedMonth.
    QTest::newRow("deaths and exits per specialty")
        << QStringLiteral("SELECT CD_ESPECIALIDADE, OBITOS_TOTAL, SAIDOS_TOTAL FROM PP_INT_EST_GET_DADOS_MP(3, 2026) "
                          "ORDER BY 1")
        << QList<QVariantList> {{c, 1, 3}, {x, 1, 2}};
    // 15 + 3 = 18, so the shares are 1500/18 ≈ 83.3 and 300/18 ≈ 16.7 percent.
    QTest::newRow("patient-days per physician and insurer")
        << QStringLiteral("SELECT CD_CONVENIO, QUANTIDADE, TOTAL_GERAL, PERCENTUAL "
                          "FROM PP_INT_EST_PERC_MEDICO_CONV(3, 2026)")
        << QList<QVariantList> {{1, 15, 18, 1500.0 / 18}, {u, 3, 18, 300.0 / 18}};
    QTest::newRow("patient-days per physician and insurer, standard")
        << QStringLiteral("SELECT NM_CONVENIO, TOTAL, TOTAL_GERAL FROM PP_INT_EST_PAC_MES_CONVMED(3, 2026)")
        << QList<QVariantList> {{sus, 15, 18}, {unimed, 3, 18}};
    QTest::newRow("births of the month, the last day whole")
        << QStringLiteral("SELECT SEXO, TP_PARTO, NAT_VIVO, NM_CONVENIO FROM PP_INT_GET_PARTOS_PERIODO(?, ?)")
        << QList<QVariantList> {
               {QStringLiteral("MASCULINO"), QStringLiteral("NORMAL"), QStringLiteral("VIVO"), unimed},
               {QStringLiteral("FEMININO"), QStringLiteral("CESAREA"), QStringLiteral("VIVO"), unimed}};
    // The four text arguments filter by sex, birth outcome and delivery, then pick the breakdown;
    // this row and the next differ only in those filters.
    QTest::newRow("caesareans per insurer")
        << QStringLiteral("SELECT DESCRICAO, TOTAL FROM PP_INT_EST_PARTOS_MES(3, 2026, 'TODOS', 'TODOS', 'CESAREA', "
                          "'CONVENIO')")
        << QList<QVariantList> {{unimed, 1}};
    QTest::newRow("boys born normally per insurer")
        << QStringLiteral("SELECT DESCRICAO, TOTAL FROM PP_INT_EST_PARTOS_MES(3, 2026, 'MASCULINO', 'VIVO', 'NORMAL', "
                          "'CONVENIO')")
        << QList<QVariantList> {{unimed, 1}};
    // MEDIA divides the yearly total by twelve: SUS's 1 + 3 = 4 entries give 4/12.
    QTest::newRow("yearly entries per insurer and month")
        << QStringLiteral("SELECT NM_CONVENIO, M02, M03, TOTAL, MEDIA FROM PP_INT_FILANTROPIA_CONVENIO(2026)")
        << QList<QVariantList> {{sus, 1, 3, 4, 4.0 / 12}, {unimed, 0, 2, 2, 2.0 / 12}};
    // Rows flagged admitted or in care must number exactly the month's 18 patient-days.
    QTest::newRow("period rows agree with the patient-days")
        << QStringLiteral("SELECT COUNT(*) FROM PP_INT_GET_INTER_PERIODO(?, ?) "
                          "WHERE FLAG_ADMITIDO = 1 OR FLAG_INTERNADO = 1")
        << QList<QVariantList> {{18}};
}

void tst_HospitalStatistics::figures()
{
    QFETCH(QString, sql);
    QFETCH(QList<QVariantList>, expected);
    QVariantList params;
    // Queries with placeholders take exactly two, the month's first and last day at midnight; the
    // others write month and year inline.
    if (sql.contains(u'?'))
        params = {QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 31), QTime(0, 0))};
    // Rows keep the procedure's order unless the SQL sorts them, and sameRows compares them by
    // position.
    const QList<QVariantList> rows = m_db->connection().select(sql, params).rows();
    QString why;
    QVERIFY2(sameRows(rows, expected, &why), qPrintable(why));
}

void tst_HospitalStatistics::dailyCensus_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<QVariantList>("expected");
    // 0h, entries, discharges, external transfers, deaths, exits, 24h,
    // patient-days, operational, interdicted, vacant, occupancy.
    QTest::newRow("first day: the stay from February") << 1 << items({1, 0, 0, 0, 0, 0, 1, 1, 5, 0, 4, 20});
    QTest::newRow("same-day stay") << 5 << items({0, 1, 1, 0, 0, 1, 0, 1, 5, 0, 5, 20});
    QTest::newRow("transfer between sectors at 15:00") << 8 << items({1, 0, 0, 0, 0, 0, 1, 1, 5, 0, 4, 20});
    // Interdicting the room takes operational beds down to 4 and adds one interdicted; with nobody
    // at 24h all 4 are vacant and occupancy is 0.
    QTest::newRow("external transfer, room interdicted") << 10 << items({1, 0, 0, 1, 0, 1, 0, 0, 4, 1, 4, 0});
    // 1 patient on 4 operational beds gives 25 percent, with 3 vacant.
    QTest::newRow("the gap of an undone discharge") << 14 << items({1, 0, 0, 0, 0, 0, 1, 1, 4, 1, 3, 25});
    QTest::newRow("death after 48 hours, room free again") << 20 << items({1, 0, 0, 0, 1, 1, 0, 0, 5, 0, 5, 0});
    QTest::newRow("emergency care counts nowhere") << 21 << items({0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 5, 0});
    QTest::newRow("death within 48 hours") << 26 << items({1, 0, 0, 0, 1, 1, 0, 0, 5, 0, 5, 0});
}

void tst_HospitalStatistics::dailyCensus()
{
    QFETCH(int, day);
    QFETCH(QVariantList, expected);
    const RowSet rows = m_db->connection().select(QStringLiteral("SELECT QT_ITEM FROM PP_INT_EST_CENSO_DIARIO(?)"),
                                                  {QDateTime(QDate(2026, 3, day), QTime())});
    QList<QVariantList> actual = rows.rows();
    // QT_ITEM holds one value per row, so each expected item is wrapped as its own one-column row.
    QList<QVariantList> wanted;
    for (const QVariant &v : expected)
        wanted << QVariantList {v};
    QString why;
    QVERIFY2(sameRows(actual, wanted, &why), qPrintable(why));
}

void tst_HospitalStatistics::monthWithoutActivity()
{
    Connection &c = m_db->connection();
    // No stay in 2024: no rows, and rates that would divide by zero are 0.
    QCOMPARE(c.select(QStringLiteral("SELECT * FROM PP_INT_EST_ALTAS_MES_ESP(6, 2024)")).size(), 0);
    QCOMPARE(c.select(QStringLiteral("SELECT * FROM PP_INT_EST_MED_PERM_CLASSE(6, 2024)")).size(), 0);
    const RowSet census = c.select(QStringLiteral("SELECT QT_ITEM FROM PP_INT_EST_CENSO_MENSAL(6, 2024)"));
    // The census still answers all 15 items, so the indexes read below exist even when every count
    // is zero.
    QCOMPARE(census.size(), 15);
    QCOMPARE(census.value(11, 0).toDouble(), 0.0); // average length of stay
    QCOMPARE(census.value(12, 0).toDouble(), 0.0); // mortality
    QCOMPARE(census.value(14, 0).toDouble(), 0.0); // replacement interval
}

void tst_HospitalStatistics::unknownBreakdownIsRefused()
{
    Connection &c = m_db->connection();
    // ESPECIALIDADE, SETOR and CONVENIO are accepted in figures; this unlisted breakdown raises
    // DatabaseError instead of returning an empty set.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             c.select(QStringLiteral("SELECT * FROM PP_INT_EST_ENTRADAS_MES(3, 2026, "
                                                     "'BAIRRO')")));
}

void tst_HospitalStatistics::censusIdentityOnEveryDay()
{
    Connection &c = m_db->connection();
    // Runs over all 31 days rather than the sampled ones in dailyCensus. Exits (item 5) already
    // include discharges, external transfers and deaths: day 10 gives 1 + 0 − 1 = 0.
    for (int day = 1; day <= 31; ++day) {
        const RowSet r = c.select(QStringLiteral("SELECT QT_ITEM FROM PP_INT_EST_CENSO_DIARIO(?)"),
                                  {QDateTime(QDate(2026, 3, day), QTime())});
        const double start = r.value(0, 0).toDouble();
        const double entries = r.value(1, 0).toDouble();
        const double exits = r.value(5, 0).toDouble();
        // Exact equality works here because every item used is a whole count.
        QVERIFY2(start + entries - exits == r.value(6, 0).toDouble(), qPrintable(QString::number(day)));
    }
}

void tst_HospitalStatistics::generatedMonth_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QList<QVariantList>>("expected");
    // NM_TP_RELATORIO, CD_ITEM_NIVEL_1, NM_ITEM_NIVEL_1, CD_ITEM_NIVEL_2, QUANTIDADE, PERCENTUAL, MEDIA,
    // QT_TOTAL_ITEM, PERC_REF_TOTAL_ITEM, in the order written.
    const QString sus = QStringLiteral("TAXA DE OCUPACAO SUS - REFERENTE A 2 LEITOS CONTRATADOS");
    const QString hospital = QStringLiteral("TAXA DE OCUPAÇÃO DO HOSPITAL");
    // Report 12 carries the contracted bed count in its title, and QT_TOTAL_ITEM holds 15 SUS
    // patient-days over 62 bed-days, 1500/62 ≈ 24.2.
    QTest::newRow("SUS occupancy, title with the contracted beds")
        << 12 << QList<QVariantList> {{sus, 1, sus, 1, 15, 62, 0, 1500.0 / 62, 0}};
    QTest::newRow("hospital occupancy") << 13
                                        << QList<QVariantList> {
                                               {hospital, 1, hospital, 1, 18, 145, 0, 1800.0 / 145, 0}};
    const QString insurers = QStringLiteral("NUMERO DE PACIENTES SAIDOS POR CONVENIO");
    // MEDIA is exits per day (4/31), QT_TOTAL_ITEM the 5 exits in all, and PERC_REF_TOTAL_ITEM the
    // share 4/5 = 80; the insurer name's apostrophe must survive the write.
    QTest::newRow("exits per insurer, apostrophe kept")
        << 16
        << QList<QVariantList> {
               {insurers, 1, QStringLiteral("SUS - SISTEMA ÚNICO DE SAÚDE"), 0, 4, 0, 4.0 / 31, 5, 80},
               {insurers, m_f.privateInsurer, QStringLiteral("Unimed d'Oeste"), 0, 1, 0, 1.0 / 31, 5, 20}};
    const QString stay = QStringLiteral("MEDIA DE PERMANENCIA POR ESPECIALIDADE");
    // MEDIA is each specialty's mean stay, (4 + 8)/2 = 6 and (1 + 6 + 1)/3 = 8/3, beside the
    // hospital's 20/5 = 4 in QT_TOTAL_ITEM.
    QTest::newRow("mean stay per specialty beside the hospital's")
        << 17
        << QList<QVariantList> {{stay, m_f.cirurgia, QStringLiteral("Cirurgia"), 0, 0, 0, 6, 4, 0},
                                {stay, m_f.clinica, QStringLiteral("Clínica Médica"), 0, 0, 0, 8.0 / 3, 4, 0}};
    const QString mortality = QStringLiteral("TAXA DE MORTALIDADE POR ESPECIALIDADE");
    // QUANTIDADE holds the rate itself: 1 death of 2 exits = 50, and 1 of 3 ≈ 33.3.
    QTest::newRow("mortality per specialty")
        << 28
        << QList<QVariantList> {{mortality, m_f.cirurgia, QStringLiteral("Cirurgia"), 0, 50, 0, 0, 0, 0},
                                {mortality, m_f.clinica, QStringLiteral("Clínica Médica"), 0, 100.0 / 3, 0, 0, 0, 0}};
    const QString sex = QStringLiteral("NASCIMENTOS POR SEXO");
    // Rows are sorted by NM_ITEM_NIVEL_1, so FEMININO comes before MASCULINO whatever their codes.
    QTest::newRow("births per sex") << 29
                                    << QList<QVariantList> {{sex, 2, QStringLiteral("FEMININO"), 0, 1, 0, 0, 0, 0},
                                                            {sex, 1, QStringLiteral("MASCULINO"), 0, 1, 0, 0, 0, 0}};
    const QString delivery = QStringLiteral("NASCIMENTOS POR TIPO DE PARTO");
    QTest::newRow("births per delivery") << 30
                                         << QList<QVariantList> {
                                                {delivery, 1, QStringLiteral("CESAREA"), 0, 1, 0, 0, 0, 0},
                                                {delivery, 2, QStringLiteral("NORMAL"), 0, 1, 0, 0, 0, 0}};
}

void tst_HospitalStatistics::generatedMonth()
{
    QFETCH(int, code);
    QFETCH(QList<QVariantList>, expected);
    Connection &c = m_db->connection();
    // Only the first data row finds the month empty and generates it; the remaining rows read what
    // that run wrote.
    if (!c.scalar(QStringLiteral("SELECT COUNT(*) FROM INT_EST_MENSAL WHERE ANO = 2026 AND MES = 3")).toInt()) {
        TEstatisticaInternacao generator(c);
        generator.GeraDadosMes(2026, 3);
        // GeraDadosMes only prepares rows; GravaDadosMes writes them, as
        // regeneratingReplacesTheMonth checks.
        generator.GravaDadosMes();
    }
    const QList<QVariantList> rows
        = c.select(QStringLiteral("SELECT NM_TP_RELATORIO, CD_ITEM_NIVEL_1, NM_ITEM_NIVEL_1, CD_ITEM_NIVEL_2, "
                                  "QUANTIDADE, PERCENTUAL, MEDIA, QT_TOTAL_ITEM, PERC_REF_TOTAL_ITEM "
                                  "FROM INT_EST_MENSAL WHERE ANO = 2026 AND MES = 3 AND CD_TP_RELATORIO = ? "
                                  "ORDER BY NM_ITEM_NIVEL_1"),
                   {code})
              .rows();
    QString why;
    QVERIFY2(sameRows(rows, expected, &why), qPrintable(why));
}

void tst_HospitalStatistics::regeneratingReplacesTheMonth()
{
    Connection &c = m_db->connection();
    const QString count = QStringLiteral("SELECT COUNT(*) FROM INT_EST_MENSAL WHERE ANO = ? AND MES = ?");
    TEstatisticaInternacao generator(c);
    int steps = 0;
    // The second callback runs once per generation step, so its count must reach MonthlySteps; the
    // int given to the first is ignored here.
    TEstatisticaInternacao counted(c, {[](int) {}, [&steps]() { ++steps; }});
    counted.GeraDadosMes(2026, 3);
    QCOMPARE(steps, TEstatisticaInternacao::MonthlySteps);
    // pendingRows is what GeraDadosMes prepared, and its size is the row count GravaDadosMes must
    // then write.
    const qsizetype rows = counted.pendingRows().size();
    QVERIFY(rows > 30);
    counted.GravaDadosMes();
    QCOMPARE(c.scalar(count, {2026, 3}).toInt(), rows);
    // A second generator writing the same month leaves the count at rows, so the month is
    // replaced, not appended to.
    generator.GeraDadosMes(2026, 3);
    generator.GravaDadosMes();
    QCOMPARE(c.scalar(count, {2026, 3}).toInt(), rows);

    // A month without stays loses its old rows; only its beds and the two
    // occupancy rates (0) are written.
    c.execute(QStringLiteral("INSERT INTO INT_EST_MENSAL (ANO, MES, CD_TP_RELATORIO) VALUES (2024, 6, 5)"));
    // The stray code-5 row survives preparation and disappears only when GravaDadosMes replaces
    // the month.
    generator.GeraDadosMes(2024, 6);
    QCOMPARE(c.scalar(count, {2024, 6}).toInt(), 1); // nothing written before GravaDadosMes
    generator.GravaDadosMes();
    const RowSet codes = c.select(QStringLiteral("SELECT DISTINCT CD_TP_RELATORIO FROM INT_EST_MENSAL "
                                                 "WHERE ANO = 2024 AND MES = 6 ORDER BY 1"));
    // Code 5 is gone; 12 and 13 are the two occupancy reports checked in generatedMonth.
    QCOMPARE(codes.rows(), (QList<QVariantList> {{1}, {2}, {3}, {4}, {12}, {13}}));
}

void tst_HospitalStatistics::generatedYear()
{
    Connection &c = m_db->connection();
    TEstatisticaInternacao generator(c);
    // The year is generated only after both months that hold stays have been written.
    for (int month : {2, 3}) {
        generator.GeraDadosMes(2026, month);
        generator.GravaDadosMes();
    }
    generator.GeraDadosAno(2026);
    const auto year = [&c](int code) {
        return c
            .select(QStringLiteral("SELECT CD_ITEM_NIVEL_1, QUANTIDADE, PERCENTUAL, MEDIA, QT_TOTAL_ITEM, "
                                   "PERC_REF_TOTAL_ITEM FROM INT_EST_ANUAL WHERE ANO = 2026 AND CD_TP_RELATORIO = ? "
                                   "ORDER BY CD_ITEM_NIVEL_1, QUANTIDADE"),
                    {code})
            .rows();
    };
    // For code 13, QUANTIDADE sums the patient-days 4 + 18 = 22 and PERCENTUAL carries the
    // bed-days 140 + 145 = 285. QT_TOTAL_ITEM is the two monthly rates averaged over all twelve
    // months: (400/140 + 1800/145)/12 ≈ 1.27.
    QString why;
    // February: 4 patient-days (s1, 25 to 28), 4 beds x 28 + room 30 x 28 = 140 bed-days.
    QVERIFY2(sameRows(year(13), {items({1, 22, 285, 0, (400.0 / 140 + 1800.0 / 145) / 12, 0})}, &why), qPrintable(why));
    // Mortality of the year: deaths over exits of the specialty (February has none).
    QVERIFY2(
        sameRows(year(28),
                 {items({double(m_f.clinica), 100.0 / 3, 0, 0, 0, 0}), items({double(m_f.cirurgia), 50, 0, 0, 0, 0})},
                 &why),
        qPrintable(why));
    // Exits per insurer: summed, the mean over twelve months, the share of the year.
    QVERIFY2(sameRows(year(16),
                      {items({1, 4, 0, 4.0 / 31 / 12, 5, 80}),
                       items({double(m_f.privateInsurer), 1, 0, 1.0 / 31 / 12, 5, 20})},
                      &why),
             qPrintable(why));
}

void tst_HospitalStatistics::figuresFollowTheStaysAfterAGeneration()
{
    // A generation computes the month's patient-days once for all its steps;
    // when it ends, whole or interrupted, the procedures read the stays again
    // on that connection, and a stay changed afterwards counts at once.
    Connection &c = m_db->connection();
    // Read straight from the procedure, before any generation has run in this slot.
    const QString patientDays = QStringLiteral("SELECT NUM_INTERNAMENTOS FROM PP_INT_EST_TAX_OCUP_HOS(2026, 3)");
    const double before = c.scalar(patientDays).toDouble();
    struct Interrupted
    {
    };
    int steps = 0;
    // Throws from the fifth step, leaving a generation part done.
    TEstatisticaInternacao interrupted(c,
                                       {[](int) {},
                                        [&steps] {
                                            if (++steps == 5)
                                                throw Interrupted {};
                                        }});
    QVERIFY_THROWS_EXCEPTION(Interrupted, interrupted.GeraDadosMes(2026, 3));
    TEstatisticaInternacao generator(c);
    generator.GeraDadosMes(2026, 3);
    // Unchanged both after the broken run and after a whole one on the same connection.
    QCOMPARE(c.scalar(patientDays).toDouble(), before);

    Transaction cancellation(c); // rolled back: the fixture stays as it was
    // Changes the lowest-coded stay among the month's patient-days, so the next reading has to
    // drop.
    const int cancelled = c.execute(
        QStringLiteral("UPDATE INT_INTERNAMENTOS SET TP_INTERNAMENTO = 'C' WHERE CD_INTERNAMENTO = "
                       "(SELECT MIN(CD_INTERNAMENTO) FROM PP_INT_EST_PACIENTES_DIA('2026-03-01', '2026-03-31'))"));
    QCOMPARE(cancelled, 1);
    QVERIFY(c.scalar(patientDays).toDouble() < before);
}

void tst_HospitalStatistics::answerWithoutAColumnIsRefused_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QString>("signature"); // the parameters and the result columns it is given instead
    QTest::addColumn<QString>("missing");
    // The stubs keep each procedure's parameters, so only the declared result columns differ.
    const QString monthYear = QStringLiteral("(MES INTEGER, ANO INTEGER) RETURNS ");
    // A renamed column keeps its place: read by position it would pass
    // unnoticed, with whatever the column now holds.
    QTest::newRow("one level, share renamed") << QStringLiteral("PP_INT_EST_ALTAS_MES_CONV")
                                              << monthYear
            + QStringLiteral("(CODIGO INTEGER, DESCRICAO VARCHAR(100), TOTAL DOUBLE PRECISION, MEDIA DOUBLE "
                             "PRECISION, TOTAL_GERAL DOUBLE PRECISION, PERCENTUAL DOUBLE PRECISION)")
                                              << QStringLiteral("PERCENTUAL_TOTAL_GERAL");
    // Each row renames or drops one column that the generator looks up by name.
    QTest::newRow("two levels, insurer name renamed") << QStringLiteral("PP_INT_EST_PAC_MES_CONVMED")
                                                      << monthYear
            + QStringLiteral("(CD_MEDICO INTEGER, NM_MEDICO VARCHAR(100), CD_CONVENIO INTEGER, CONVENIO "
                             "VARCHAR(100), TOTAL DOUBLE PRECISION, MEDIA DOUBLE PRECISION, TOTAL_GERAL DOUBLE "
                             "PRECISION, PERCENTUAL_TOTAL_GERAL DOUBLE PRECISION)")
                                                      << QStringLiteral("NM_CONVENIO");
    QTest::newRow("bed-days, daily mean dropped")
        << QStringLiteral("PP_INT_EST_LEITOS_DIA_SETOR")
        << QStringLiteral("(DT_INICIAL TIMESTAMP, DT_FINAL TIMESTAMP) RETURNS (CD_SETOR INTEGER, NM_SETOR "
                          "VARCHAR(100), NUM_LEITOS DOUBLE PRECISION)")
        << QStringLiteral("NUM_LEITOS_DIA");
    QTest::newRow("mean stay, hospital's mean dropped") << QStringLiteral("PP_INT_EST_MED_PERM_MES")
                                                        << monthYear
            + QStringLiteral("(CD_ESPECIALIDADE INTEGER, NM_ESPECIALIDADE VARCHAR(100), CD_CONVENIO INTEGER, "
                             "NM_CONVENIO VARCHAR(100), QT_DIAS INTEGER, SUM_QT_PACIENTES DOUBLE PRECISION, "
                             "SUM_QT_MULTIPLICA DOUBLE PRECISION)")
                                                        << QStringLiteral("MP_HOSPITAL");
    QTest::newRow("occupancy, rate renamed")
        << QStringLiteral("PP_INT_EST_TAX_OCUP_HOS")
        << QStringLiteral("(ANO INTEGER, MES INTEGER) RETURNS (NUM_INTERNAMENTOS DOUBLE PRECISION, NUM_LEITOS "
                          "DOUBLE PRECISION, TAXA DOUBLE PRECISION)")
        << QStringLiteral("TAX_OCUPACAO");
    QTest::newRow("admissions per insurer, total dropped") << QStringLiteral("PP_INT_EST_PERC_INTERN_CONV")
                                                           << monthYear
            + QStringLiteral("(CD_CONVENIO INTEGER, NM_CONVENIO VARCHAR(100), QUANTIDADE DOUBLE PRECISION, "
                             "PERCENTUAL DOUBLE PRECISION)")
                                                           << QStringLiteral("TOTAL_GERAL");
}

void tst_HospitalStatistics::answerWithoutAColumnIsRefused()
{
    // A procedure changed without the generator: the month is refused,
    // naming the procedure and the column, even when the month has no stays,
    // instead of being written with zeros or another column's figures.
    QFETCH(QString, procedure);
    QFETCH(QString, signature);
    QFETCH(QString, missing);
    TestDatabase db;
    Connection &c = db.connection();
    // Selectable, and answering no row.
    c.execute(QStringLiteral("CREATE OR ALTER PROCEDURE %1 %2 AS BEGIN IF (1 = 0) THEN SUSPEND; END")
                  .arg(procedure, signature));
    // A fresh database without the fixture. The stub selects no row, so the refusal has to come
    // from the declared result columns, not from any value.
    TEstatisticaInternacao generator(c);
    try {
        generator.GeraDadosMes(2026, 3);
        QFAIL("the month was generated");
    } catch (const DatabaseError &e) {
        QVERIFY2(e.message().contains(procedure) && e.message().contains(missing), qPrintable(e.message()));
        QCOMPARE(e.kind(), DatabaseError::Kind::Schema);
    }
    // After the refused run nothing is pending, so writing leaves INT_EST_MENSAL empty.
    generator.GravaDadosMes();
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM INT_EST_MENSAL")).toInt(), 0);
}

void tst_HospitalStatistics::commandLine()
{
    TestDatabase db;
    StatisticsFixture f;
    f.build(db.connection());
    // Closed while the child process works on the database file, and reopened afterwards to read
    // what it wrote.
    db.connection().close();
    const QString path = db.mainTarget().path;
    QTemporaryDir config;
    struct Result
    {
        int code;
        QString out;
        QString err;
    };
    // Runs the tool's statistics command with its config directory pointed at the temporary
    // folder. It waits up to 600000 ms, ten minutes, and returns the exit code with both outputs
    // decoded as UTF-8.
    const auto run = [&config](const QStringList &args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CORVALIS_CONFIG_DIR"), config.path());
        p.setProcessEnvironment(env);
        p.start(QDir(qEnvironmentVariable("CORVALIS_BINARY_DIR")).filePath(QStringLiteral("src/admin/corvalis-admin")),
                QStringList {QStringLiteral("statistics")} + args);
        p.waitForFinished(600000);
        return Result {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                       QString::fromUtf8(p.readAllStandardError())};
    };
    const QString year = QStringLiteral("--year");
    const QString month = QStringLiteral("--month");

    // Year, month and path succeed, and the output reports the month in MM/YYYY form.
    Result r = run({year, QStringLiteral("2026"), month, QStringLiteral("3"), path});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(r.out.startsWith(u"Mês 03/2026: "), qPrintable(r.out));
    // Exit code 1 covers a missing --year, month 13 and an unknown option; a database path that
    // does not exist gives 4.
    QCOMPARE(run({month, QStringLiteral("3"), path}).code, 1);
    QCOMPARE(run({year, QStringLiteral("2026"), month, QStringLiteral("13"), path}).code, 1);
    QCOMPARE(run({year, QStringLiteral("2026"), QStringLiteral("--bogus"), path}).code, 1);
    QCOMPARE(run({year, QStringLiteral("2026"), config.filePath(QStringLiteral("nenhum.fdb"))}).code, 4);
    // Without --month the whole year is generated, and --quiet leaves standard output empty.
    r = run({year, QStringLiteral("2026"), path, QStringLiteral("--quiet")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(r.out.isEmpty());

    db.connection().open();
    Connection &c = db.connection();
    // The year run wrote every one of the twelve months.
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(DISTINCT MES) FROM INT_EST_MENSAL WHERE ANO = 2026")).toInt(), 12);
    // February 4 and March 18 patient-days, and the stay still open from
    // 30/03 counts every later day of the year (275).
    QCOMPARE(c.scalar(QStringLiteral("SELECT QUANTIDADE FROM INT_EST_ANUAL WHERE ANO = 2026 AND CD_TP_RELATORIO = 13"))
                 .toDouble(),
             4.0 + 18 + 275);
}

CORVALIS_TEST_GUILESS_MAIN(tst_HospitalStatistics)
#include "tst_HospitalStatistics.moc"
