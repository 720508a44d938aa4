/*
 * Generates the hospital's monthly statistics as rows per indicator code, and aggregates a year's
 * months into the yearly table. GeraDadosMes prepares the month through PreparedMonth and runs the
 * numbered steps. Each step asks one stored procedure and maps its columns into Row values
 * buffered in m_rows, and the month is marked pending only once every step succeeds. GravaDadosMes
 * then replaces the month's rows in INT_EST_MENSAL in one transaction, and GeraDadosAno rebuilds
 * INT_EST_ANUAL from the written monthly rows, one INSERT ... SELECT per group of codes. A month
 * must be generated, then written, before its year is aggregated.
 */
#include "TEstatisticaInternacao.h"

#include "ProcedureRows.h"
#include "db/Connection.h"

#include <QDate>
#include <QDateTime>

#include <optional>

namespace corvalis {

namespace {

// Thirteen placeholders, bound by GravaDadosMes in column order; level 3 is always written as 0
// with an empty name.
const QString kMonthlyInsert = QStringLiteral(
    "INSERT INTO INT_EST_MENSAL (ANO, MES, CD_TP_RELATORIO, NM_TP_RELATORIO, CD_ITEM_NIVEL_1, NM_ITEM_NIVEL_1, "
    "CD_ITEM_NIVEL_2, NM_ITEM_NIVEL_2, CD_ITEM_NIVEL_3, NM_ITEM_NIVEL_3, QUANTIDADE, PERCENTUAL, MEDIA, "
    "QT_TOTAL_ITEM, PERC_REF_TOTAL_ITEM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, '', ?, ?, ?, ?, ?)");

// The yearly aggregation of the months of a year, one statement per group
// of indicators: the identity (code, title, level codes and names) and the
// columns kept are grouped; the others are summed, averaged over twelve
// months whatever the number generated, or taken as the item's share of the
// code's year. ? is the year.
const char *const kIdentity = "ANO, CD_TP_RELATORIO, NM_TP_RELATORIO, CD_ITEM_NIVEL_1, NM_ITEM_NIVEL_1, "
                              "CD_ITEM_NIVEL_2, NM_ITEM_NIVEL_2, CD_ITEM_NIVEL_3, NM_ITEM_NIVEL_3";
// Computed over the grouped rows, so SUM(SUM(QUANTIDADE)) OVER adds up the grouped yearly
// quantities: an item with 30 of its code's 120 gets 25. NULLIF and COALESCE give 0 when the
// code's total is 0, and the IIF gives 0 for an item whose summed QT_TOTAL_ITEM is 0.
const char *const kShare
    = "IIF(SUM(QT_TOTAL_ITEM) = 0, 0, "
      "COALESCE(SUM(SUM(QUANTIDADE)) OVER (PARTITION BY CD_TP_RELATORIO, CD_ITEM_NIVEL_1, CD_ITEM_NIVEL_2, "
      "CD_ITEM_NIVEL_3) * 100 / NULLIF(SUM(SUM(QUANTIDADE)) OVER (PARTITION BY CD_TP_RELATORIO), 0), 0))";

// Holds the expression for each yearly column after the identity, in the INSERT's order. codes is
// the SQL list for IN, or null for the mortality group.
struct YearGroup
{
    const char *codes;
    const char *quantity;
    const char *percentage;
    const char *mean;
    const char *itemTotal;
    const char *shareOfTotal;
};

// "K" marks a kept column (grouped), "S" a share.
const YearGroup kYearGroups[] = {
    {"1, 2", "SUM(QUANTIDADE)", "K", "K", "K", "K"},
    {"3, 4", "SUM(QUANTIDADE) / 12", "K", "K", "K", "K"},
    {"5, 6, 7, 10, 11, 14, 15, 16, 20, 21, 22, 23, 25, 29, 30, 31, 32, 34, 35", "SUM(QUANTIDADE)", "K",
     "SUM(MEDIA) / 12", "SUM(QT_TOTAL_ITEM)", "S"},
    {"8, 9, 24, 36", "SUM(QUANTIDADE)", "K", "SUM(MEDIA) / 12", "SUM(QT_TOTAL_ITEM)", "S"},
    {"17, 18, 19", "0", "K", "SUM(MEDIA) / 12", "0", "0"},
    {"12", "SUM(QUANTIDADE)", "SUM(PERCENTUAL)", "K", "SUM(QT_TOTAL_ITEM) / 12", "K"},
    {"13", "SUM(QUANTIDADE)", "SUM(PERCENTUAL)", "K", "SUM(QT_TOTAL_ITEM) / 12", "K"},
    {"33", "SUM(QUANTIDADE)", "S", "0", "SUM(QT_TOTAL_ITEM)", "0"},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}, // 28: the year's mortality, below
    {"37", "SUM(QUANTIDADE)", "SUM(PERCENTUAL)", "K", "SUM(QT_TOTAL_ITEM) / 12", "K"},
};

// Builds one group's statement. A rule "K" copies the column and adds it to GROUP BY, so months
// that differ in a kept column stay separate yearly rows. "S" inserts kShare, and any other text
// is used as the expression itself. Example: for codes 3 and 4, six generated months of 10 give
// SUM(QUANTIDADE) / 12 = 5.
QString yearGroupSql(const YearGroup &g)
{
    QStringList kept;
    QStringList values;
    // columns and rules must stay in the INSERT's order: PERCENTUAL, MEDIA, QT_TOTAL_ITEM,
    // PERC_REF_TOTAL_ITEM.
    const char *const columns[] = {"PERCENTUAL", "MEDIA", "QT_TOTAL_ITEM", "PERC_REF_TOTAL_ITEM"};
    const char *const rules[] = {g.percentage, g.mean, g.itemTotal, g.shareOfTotal};
    values << QString::fromLatin1(g.quantity);
    for (int i = 0; i < 4; ++i) {
        const QString rule = QString::fromLatin1(rules[i]);
        if (rule == u"K") {
            kept << QString::fromLatin1(columns[i]);
            values << QString::fromLatin1(columns[i]);
        } else if (rule == u"S") {
            values << QString::fromLatin1(kShare);
        } else {
            values << rule;
        }
    }
    const QString identity = QString::fromLatin1(kIdentity);
    // Without kept columns, the grouping is the identity alone.
    const QString groupBy = kept.isEmpty() ? identity : identity + QStringLiteral(", ") + kept.join(u", ");
    return QStringLiteral("INSERT INTO INT_EST_ANUAL (%1, QUANTIDADE, PERCENTUAL, MEDIA, QT_TOTAL_ITEM, "
                          "PERC_REF_TOTAL_ITEM) SELECT %1, %2 FROM INT_EST_MENSAL WHERE ANO = ? AND "
                          "CD_TP_RELATORIO IN (%3) GROUP BY %4")
        .arg(identity, values.join(u", "), QString::fromLatin1(g.codes), groupBy);
}

// The year's mortality per specialty: the year's deaths (code 25) over its
// exits (code 14) of the same specialty, 0 without exits or deaths.
const QString kYearMortality = QStringLiteral(
    "INSERT INTO INT_EST_ANUAL (ANO, CD_TP_RELATORIO, NM_TP_RELATORIO, CD_ITEM_NIVEL_1, NM_ITEM_NIVEL_1, "
    "CD_ITEM_NIVEL_2, NM_ITEM_NIVEL_2, CD_ITEM_NIVEL_3, NM_ITEM_NIVEL_3, QUANTIDADE, PERCENTUAL, MEDIA, "
    "QT_TOTAL_ITEM, PERC_REF_TOTAL_ITEM) "
    "SELECT M.ANO, M.CD_TP_RELATORIO, M.NM_TP_RELATORIO, M.CD_ITEM_NIVEL_1, M.NM_ITEM_NIVEL_1, "
    "M.CD_ITEM_NIVEL_2, M.NM_ITEM_NIVEL_2, M.CD_ITEM_NIVEL_3, M.NM_ITEM_NIVEL_3, "
    "COALESCE((SELECT SUM(O.QUANTIDADE) FROM INT_EST_MENSAL O WHERE O.ANO = M.ANO AND O.CD_TP_RELATORIO = 25 "
    "AND O.CD_ITEM_NIVEL_1 = M.CD_ITEM_NIVEL_1) * 100 / NULLIF((SELECT SUM(S.QUANTIDADE) FROM INT_EST_MENSAL S "
    "WHERE S.ANO = M.ANO AND S.CD_TP_RELATORIO = 14 AND S.CD_ITEM_NIVEL_1 = M.CD_ITEM_NIVEL_1), 0), 0), 0, 0, 0, 0 "
    "FROM INT_EST_MENSAL M WHERE M.ANO = ? AND M.CD_TP_RELATORIO = 28 "
    "GROUP BY M.ANO, M.CD_TP_RELATORIO, M.NM_TP_RELATORIO, M.CD_ITEM_NIVEL_1, M.NM_ITEM_NIVEL_1, "
    "M.CD_ITEM_NIVEL_2, M.NM_ITEM_NIVEL_2, M.CD_ITEM_NIVEL_3, M.NM_ITEM_NIVEL_3");

// The month's patient-days and bed-days computed once for all its steps, and
// forgotten when the month is done, however it ends.
class PreparedMonth
{
public:
    // Binds the month before the year. The release in the destructor runs whether the month's
    // steps end normally or through an exception.
    PreparedMonth(Connection &connection, int year, int month)
        : m_connection(connection)
    {
        m_connection.execute(QStringLiteral("EXECUTE PROCEDURE PP_INT_EST_PREPARA_PERIODO(?, ?)"), {month, year});
    }
    ~PreparedMonth()
    {
        // Exceptions are swallowed because this destructor can run while a step's exception is
        // unwinding, and a second throw there would terminate the program.
        try {
            m_connection.execute(QStringLiteral("EXECUTE PROCEDURE PP_INT_EST_LIBERA_PERIODO"));
        } catch (const std::exception &) {
            // The rows belong to the connection and go with it.
        }
    }
    // Not copyable, so the release runs once per preparation.
    PreparedMonth(const PreparedMonth &) = delete;
    PreparedMonth &operator=(const PreparedMonth &) = delete;

private:
    Connection &m_connection;
};

using Row = TEstatisticaInternacao::Row;

// The code and name columns of one level of an indicator's items.
struct Level
{
    QString code;
    QString name;
};

// Column pairs of the levels the procedures answer with. Item reads CODIGO and DESCRICAO, the
// names used by procedures that list their items that way.
const Level Item {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")};
const Level Specialty {QStringLiteral("CD_ESPECIALIDADE"), QStringLiteral("NM_ESPECIALIDADE")};
const Level Sector {QStringLiteral("CD_SETOR"), QStringLiteral("NM_SETOR")};
const Level Insurer {QStringLiteral("CD_CONVENIO"), QStringLiteral("NM_CONVENIO")};
const Level Physician {QStringLiteral("CD_MEDICO"), QStringLiteral("NM_MEDICO")};
const Level LengthClass {QStringLiteral("CD_CLASSE"), QStringLiteral("NM_CLASSE")};

// Bed-days and daily bed means in the answers of steps 1 and 2; occupancyRows also reads
// NUM_LEITOS as bed-days.
const QString BedDaysColumn = QStringLiteral("NUM_LEITOS");
const QString DailyBedsColumn = QStringLiteral("NUM_LEITOS_DIA");

// A level's columns as found in one answer.
struct LevelColumns
{
    int code;
    int name;
};

// Looks up both columns at once, so a missing one throws even when the answer has no rows.
LevelColumns levelColumns(const ProcedureRows &rows, const Level &level)
{
    return {rows.column(level.code), rows.column(level.name)};
}

// Fills only the indicator and level 1; callers set the figures.
Row itemRow(int code, const QString &title, const ProcedureRows &rows, qsizetype r, const LevelColumns &level)
{
    Row row;
    row.code = code;
    row.title = title;
    row.level1 = rows.code(r, level.code);
    row.name1 = rows.text(r, level.name);
    return row;
}

// One row per item: its quantity and, when named, its total and its share
// of the total.
QList<Row> itemRows(int code, const QString &title, const ProcedureRows &rows, const Level &level,
                    const QString &quantity, const QString &total = {}, const QString &share = {})
{
    // All lookups happen before the loop. An empty total or share name is never looked up, and its
    // column stays at -1 and is not read.
    const LevelColumns item = levelColumns(rows, level);
    const int quantityColumn = rows.column(quantity);
    const int totalColumn = total.isEmpty() ? -1 : rows.column(total);
    const int shareColumn = share.isEmpty() ? -1 : rows.column(share);
    QList<Row> result;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        Row row = itemRow(code, title, rows, r, item);
        row.quantity = rows.number(r, quantityColumn);
        if (totalColumn >= 0)
            row.itemTotal = rows.number(r, totalColumn);
        if (shareColumn >= 0)
            row.shareOfTotal = rows.number(r, shareColumn);
        result << row;
    }
    return result;
}

// The standard answer: each item's TOTAL, its MEDIA over the days of the
// month, the TOTAL_GERAL of all items and the item's PERCENTUAL_TOTAL_GERAL,
// under one level or two.
QList<Row> standardRows(int code, const QString &title, const ProcedureRows &rows, const Level &first,
                        const std::optional<Level> &second, bool positiveOnly)
{
    const LevelColumns level1 = levelColumns(rows, first);
    // No second level: its columns are not looked up, its codes stay 0.
    const LevelColumns level2 = second ? levelColumns(rows, *second) : LevelColumns {-1, -1};
    const int total = rows.column(QStringLiteral("TOTAL"));
    const int mean = rows.column(QStringLiteral("MEDIA"));
    const int grandTotal = rows.column(QStringLiteral("TOTAL_GERAL"));
    const int share = rows.column(QStringLiteral("PERCENTUAL_TOTAL_GERAL"));
    QList<Row> result;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        // TOTAL is the quantity. With positiveOnly, rows whose TOTAL is 0, negative or null are
        // skipped.
        const double quantity = rows.number(r, total);
        if (positiveOnly && quantity <= 0)
            continue;
        Row row = itemRow(code, title, rows, r, level1);
        if (second) {
            row.level2 = rows.code(r, level2.code);
            row.name2 = rows.text(r, level2.name);
        }
        row.quantity = quantity;
        row.mean = rows.number(r, mean);
        // itemTotal holds the answer's TOTAL_GERAL, the total over all items, and shareOfTotal
        // holds the item's share of it.
        row.itemTotal = rows.number(r, grandTotal);
        row.shareOfTotal = rows.number(r, share);
        result << row;
    }
    return result;
}

// An occupancy rate: patient-days as the quantity, bed-days as the
// percentage, the rate as the item's total, under the title at both levels.
QList<Row> occupancyRows(int code, const QString &title, const ProcedureRows &rows)
{
    // Every row gets level codes 1 and the title as both names, so all rows share one level-1 and
    // level-2 key. Bed-days go into percentage and the rate into itemTotal, which is where the
    // report's Occupancy layout reads them.
    const int patientDays = rows.column(QStringLiteral("NUM_INTERNAMENTOS"));
    const int bedDays = rows.column(BedDaysColumn);
    const int rate = rows.column(QStringLiteral("TAX_OCUPACAO"));
    QList<Row> result;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        Row row;
        row.code = code;
        row.title = title;
        row.level1 = 1;
        row.name1 = title;
        row.level2 = 1;
        row.name2 = title;
        row.quantity = rows.number(r, patientDays);
        row.percentage = rows.number(r, bedDays);
        row.itemTotal = rows.number(r, rate);
        result << row;
    }
    return result;
}

// The mean stay per specialty or insurer, beside the hospital's: the
// answer's rows (per specialty, insurer and length) summed per key.
QList<Row> meanStayRows(int code, const QString &title, const ProcedureRows &rows, const Level &key)
{
    const LevelColumns keyColumns = levelColumns(rows, key);
    const int patientsColumn = rows.column(QStringLiteral("SUM_QT_PACIENTES"));
    const int productsColumn = rows.column(QStringLiteral("SUM_QT_MULTIPLICA"));
    const int hospitalColumn = rows.column(QStringLiteral("MP_HOSPITAL"));
    QList<Row> grouped;
    QList<double> patients;
    QList<double> products;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        // Rows are grouped by the key's code together with MP_HOSPITAL, so one key seen with two
        // different hospital means yields two rows.
        const int keyCode = rows.code(r, keyColumns.code);
        const double hospital = rows.number(r, hospitalColumn);
        qsizetype at = -1;
        // A linear search; at most one entry can match, because an entry is added only when none
        // does.
        for (qsizetype i = 0; i < grouped.size(); ++i) {
            if (grouped.at(i).level1 == keyCode && grouped.at(i).itemTotal == hospital)
                at = i;
        }
        if (at < 0) {
            Row row = itemRow(code, title, rows, r, keyColumns);
            row.itemTotal = hospital;
            grouped << row;
            patients << 0;
            products << 0;
            at = grouped.size() - 1;
        }
        patients[at] += rows.number(r, patientsColumn);
        products[at] += rows.number(r, productsColumn);
    }
    // Mean stay is summed products over summed patients. Patients 2 and 3 with products 10 and 20
    // give 30 / 5 = 6; no patients gives 0.
    for (qsizetype i = 0; i < grouped.size(); ++i)
        grouped[i].mean = patients.at(i) == 0 ? 0 : products.at(i) / patients.at(i);
    return grouped;
}

} // namespace

TEstatisticaInternacao::TEstatisticaInternacao(Connection &connection, Progress progress)
    : m_connection(connection)
    , m_progress(std::move(progress))
{ }

void TEstatisticaInternacao::step()
{
    // The progress callbacks are optional, and an empty one is skipped.
    if (m_progress.step)
        m_progress.step();
}

// Only buffers the row; nothing reaches the database until GravaDadosMes.
void TEstatisticaInternacao::InsereMensal(const Row &row)
{
    m_rows << row;
}

// Clears the buffer before anything can fail, then runs steps 1 to MonthlySteps in order inside
// the month's preparation, advancing progress after each step.
void TEstatisticaInternacao::GeraDadosMes(int year, int month)
{
    m_year = year;
    m_month = month;
    m_rows.clear();
    // A month that fails half way leaves nothing for GravaDadosMes to write.
    m_monthPending = false;
    if (m_progress.start)
        m_progress.start(MonthlySteps);
    // Lives until the function ends, so the release follows the last step or the exception that
    // stops the steps.
    const PreparedMonth prepared(m_connection, year, month);
    for (int s = 1; s <= MonthlySteps; ++s) {
        runStep(s);
        step();
    }
    // Reached only when every step returned. After an exception the month stays unpending, and
    // GravaDadosMes does nothing.
    m_monthPending = true;
}

ProcedureRows TEstatisticaInternacao::answer(const QString &procedure, const QVariantList &arguments,
                                             const QString &select, const QString &rest) const
{
    // Example: answer("P", {month, year}, {}, "ORDER BY 1") builds "SELECT * FROM P(?, ?) ORDER BY
    // 1". select and rest are pasted in as SQL text; only the arguments are bound.
    const QStringList marks(arguments.size(), QStringLiteral("?"));
    const QString sql
        = QStringLiteral("SELECT %1 FROM %2(%3)%4")
              .arg(select.isEmpty() ? QStringLiteral("*") : select, procedure, marks.join(QStringLiteral(", ")),
                   rest.isEmpty() ? QString() : QStringLiteral(" ") + rest);
    return ProcedureRows(procedure, m_connection.select(sql, arguments));
}

void TEstatisticaInternacao::runStep(int s)
{
    // Holds the month's first and last day at midnight; for a 30-day month these are day 1 and day
    // 30, through first.addMonths(1).addDays(-1).
    const QDate first(m_year, m_month, 1);
    const QVariantList days = {QDateTime(first, QTime(0, 0)), QDateTime(first.addMonths(1).addDays(-1), QTime(0, 0))};
    // Most procedures take the month and then the year; step 9 passes the year first.
    const QVariantList monthYear = {m_month, m_year};
    const auto add = [this](const QList<Row> &rows) {
        for (const Row &row : rows)
            InsereMensal(row);
    };
    // Bed-days and their daily means share one answer.
    const auto beds = [&](const QString &procedure, const Level &level, int count, const char *countTitle, int mean,
                          const char *meanTitle) {
        // One answer yields two indicators: NUM_LEITOS for the count code and NUM_LEITOS_DIA for
        // the mean code, both per level.
        const ProcedureRows rows = answer(procedure, days);
        add(itemRows(count, QString::fromUtf8(countTitle), rows, level, BedDaysColumn));
        add(itemRows(mean, QString::fromUtf8(meanTitle), rows, level, DailyBedsColumn));
    };
    // Both indicators of a procedure with the standard answer per item.
    const auto paired = [&](const QString &procedure, int a, const char *titleA, int b, const char *titleB) {
        // Both codes read the same answer and the same columns, differing only in code and title;
        // b == 0 skips the second.
        const ProcedureRows rows = answer(procedure, monthYear);
        add(standardRows(a, QString::fromUtf8(titleA), rows, Item, {}, false));
        if (b)
            add(standardRows(b, QString::fromUtf8(titleB), rows, Item, {}, false));
    };
    // Births by sex or delivery type; the code is fixed by one word.
    const auto births
        = [&](int code, const char *title, const QString &column, const char *word, int match, int other) {
              const ProcedureRows rows = answer(QStringLiteral("PP_INT_GET_PARTOS_PERIODO"), days,
                                                QStringLiteral("%1, COUNT(*) AS QUANTIDADE").arg(column),
                                                QStringLiteral("GROUP BY %1 ORDER BY %1").arg(column));
              const int name = rows.column(column);
              const int quantity = rows.column(QStringLiteral("QUANTIDADE"));
              for (qsizetype r = 0; r < rows.size(); ++r) {
                  Row row;
                  row.code = code;
                  row.title = QString::fromUtf8(title);
                  row.name1 = rows.text(r, name);
                  // The answer is counted per distinct value of the column. For SEXO, "masculino"
                  // uppercases to MASCULINO and gets match (1); any other value, including an
                  // empty one, gets other (2).
                  row.level1 = row.name1.toUpper() == QLatin1String(word) ? match : other;
                  row.quantity = rows.number(r, quantity);
                  InsereMensal(row);
              }
          };

    switch (s) {
    case 1:
        beds(QStringLiteral("PP_INT_EST_LEITOS_DIA_ESP"), Specialty, 1, "NUMERO DE LEITOS-DIA POR ESPECIALIDADE", 3,
             "MEDIA DE LEITOS-DIA POR ESPECIALIDADE");
        break;
    case 2:
        beds(QStringLiteral("PP_INT_EST_LEITOS_DIA_SETOR"), Sector, 2, "NUMERO DE LEITOS-DIA POR SETOR", 4,
             "MEDIA DE LEITOS-DIA POR SETOR");
        break;
    case 3:
        paired(QStringLiteral("PP_INT_EST_PACIENTE_MES_ESP"), 5, "NUMERO DE PACIENTES-DIA POR ESPECIALIDADE", 10,
               "MEDIA DE PACIENTES-DIA POR ESPECIALIDADE");
        break;
    case 4:
        paired(QStringLiteral("PP_INT_EST_PACIENTE_MES_SET"), 6, "NUMERO DE PACIENTES-DIA POR SETOR", 11,
               "MEDIA DE PACIENTES-DIA POR SETOR");
        break;
    case 5:
        paired(QStringLiteral("PP_INT_EST_PACIENTE_MES_TP_APOS"), 7, "NUMERO DE PACIENTES-DIA POR TIPO DE APOSENTO", 0,
               "");
        break;
    case 6:
        add(standardRows(8, QStringLiteral("PACIENTES-DIA DESDOBRAMENTO POR CONVENIO E ESPECIALIDADE"),
                         answer(QStringLiteral("PP_INT_EST_PAC_MES_CONVESP"), monthYear, {},
                                QStringLiteral("WHERE TOTAL > 0 ORDER BY NM_CONVENIO, NM_ESPECIALIDADE")),
                         Insurer, Specialty, false));
        break;
    case 7: {
        // One answer feeds codes 9 and 24 with the same rows and figures.
        const ProcedureRows rows = answer(QStringLiteral("PP_INT_EST_INT_MES_CONVESP"), monthYear, {},
                                          QStringLiteral("WHERE TOTAL > 0 ORDER BY 1, 2, 3, 4"));
        add(standardRows(9, QStringLiteral("NUMERO DE PACIENTES DESDOBRAMENTO POR CONVENIO E ESPECIALIDADE"), rows,
                         Insurer, Specialty, false));
        add(standardRows(24, QStringLiteral("NUMERO DE INTERNACOES POR ESPECIALIDADE - DETALHADO POR CONVENIO"), rows,
                         Insurer, Specialty, false));
        break;
    }
    case 8: {
        // The configured value is only pasted into the title as text.
        const QString contracted
            = m_connection
                  .scalar(QStringLiteral("SELECT VALOR FROM CONFIG_SISTEMA WHERE TABELA = 'EMPRESA' "
                                         "AND CAMPO = 'FL_NR_LEITOS_CONTRATADOS_SUS' AND CODIGO = '1' "
                                         "AND CD_USUARIO = 0"))
                  .toString();
        add(occupancyRows(12,
                          QStringLiteral("TAXA DE OCUPACAO SUS - REFERENTE A %1 LEITOS CONTRATADOS").arg(contracted),
                          answer(QStringLiteral("PP_INT_EST_TAX_OCUP_SUS"), monthYear)));
        break;
    }
    case 9:
        // This procedure receives the year before the month.
        add(occupancyRows(13, QStringLiteral("TAXA DE OCUPAÇÃO DO HOSPITAL"),
                          answer(QStringLiteral("PP_INT_EST_TAX_OCUP_HOS"), {m_year, m_month})));
        break;
    case 10:
        paired(QStringLiteral("PP_INT_EST_ALTAS_MES_ESP"), 14, "NUMERO DE PACIENTES SAIDOS POR ESPECIALIDADE", 0, "");
        break;
    case 11:
        paired(QStringLiteral("PP_INT_EST_ALTAS_MES_SET"), 15, "NUMERO DE PACIENTES SAIDOS POR SETOR", 0, "");
        break;
    case 12:
        paired(QStringLiteral("PP_INT_EST_ALTAS_MES_CONV"), 16, "NUMERO DE PACIENTES SAIDOS POR CONVENIO", 0, "");
        break;
    case 13:
        // Steps 13 and 15 ask the same procedure, grouping its answer per specialty for code 17
        // and per insurer for code 19.
        add(meanStayRows(17, QStringLiteral("MEDIA DE PERMANENCIA POR ESPECIALIDADE"),
                         answer(QStringLiteral("PP_INT_EST_MED_PERM_MES"), monthYear), Specialty));
        break;
    case 15:
        add(meanStayRows(19, QStringLiteral("MEDIA DE PERMANENCIA POR CONVENIO"),
                         answer(QStringLiteral("PP_INT_EST_MED_PERM_MES"), monthYear), Insurer));
        break;
    case 16: {
        const ProcedureRows rows = answer(QStringLiteral("PP_INT_EST_MED_PERM_CLASSE"), monthYear);
        add(itemRows(20, QStringLiteral("NUMERO DE INTERNACOES POR FAIXA DE DIAS"), rows, LengthClass,
                     QStringLiteral("QT_PACIENTES"), QStringLiteral("TOTAL_PACIENTES"),
                     QStringLiteral("PERCENTUAL_TOTAL_PACIENTES")));
        break;
    }
    case 17: {
        const char *const kinds[] = {"ESPECIALIDADE", "SETOR", "CONVENIO"};
        for (int k = 0; k < 3; ++k) {
            const QString kind = QString::fromLatin1(kinds[k]);
            // Gives codes 21, 22 and 23 for specialty, sector and insurer; positiveOnly drops
            // items with no admissions.
            const QList<Row> rows = standardRows(
                21 + k, QStringLiteral("NUMERO DE INTERNACOES POR %1").arg(kind),
                answer(QStringLiteral("PP_INT_EST_ENTRADAS_MES"), {m_month, m_year, kind}), Item, {}, true);
            add(rows);
            if (rows.isEmpty())
                break; // no admission by specialty: none by sector or insurer either
        }
        break;
    }
    case 18:
        add(itemRows(25, QStringLiteral("NUMERO DE OBITOS POR ESPECIALIDADE"),
                     answer(QStringLiteral("PP_INT_EST_OBITO_MES_ESP"), {m_month, m_year, QStringLiteral("")}), Item,
                     QStringLiteral("TOTAL")));
        break;
    case 19: {
        const ProcedureRows rows
            = answer(QStringLiteral("PP_INT_EST_GET_DADOS_MP"), monthYear,
                     QStringLiteral("CD_ESPECIALIDADE, NM_ESPECIALIDADE, SUM(OBITOS_TOTAL) AS OBITOS_TOTAL, "
                                    "SUM(SAIDOS_TOTAL) AS SAIDOS_TOTAL"),
                     QStringLiteral("GROUP BY 1, 2 ORDER BY 1, 2"));
        const LevelColumns specialty = levelColumns(rows, Specialty);
        const int deaths = rows.column(QStringLiteral("OBITOS_TOTAL"));
        const int exits = rows.column(QStringLiteral("SAIDOS_TOTAL"));
        for (qsizetype r = 0; r < rows.size(); ++r) {
            Row row = itemRow(28, QStringLiteral("TAXA DE MORTALIDADE POR ESPECIALIDADE"), rows, r, specialty);
            const double exitCount = rows.number(r, exits);
            // The rate is in percent: 2 deaths over 40 exits give 5, and a specialty without exits
            // gets 0.
            row.quantity = exitCount == 0 ? 0 : rows.number(r, deaths) * 100 / exitCount;
            InsereMensal(row);
        }
        break;
    }
    case 20:
        // In step 20, masculine gets level 1 and every other value 2; in step 21, NORMAL gets 2
        // and every other value 1.
        births(29, "NASCIMENTOS POR SEXO", QStringLiteral("SEXO"), "MASCULINO", 1, 2);
        break;
    case 21:
        births(30, "NASCIMENTOS POR TIPO DE PARTO", QStringLiteral("TP_PARTO"), "NORMAL", 2, 1);
        break;
    case 22:
    case 23:
        // Steps 22 and 23 differ only in code, title and the delivery type passed as the fifth
        // argument.
        add(itemRows(
            s == 22 ? 31 : 32,
            s == 22 ? QStringLiteral("NUMERO DE CESAREAS POR CONVENIO")
                    : QStringLiteral("NUMERO DE PARTO NORMAL POR CONVENIO"),
            answer(QStringLiteral("PP_INT_EST_PARTOS_MES"),
                   {m_month, m_year, QStringLiteral("TODOS"), QStringLiteral("TODOS"),
                    s == 22 ? QStringLiteral("CESAREA") : QStringLiteral("NORMAL"), QStringLiteral("CONVENIO")}),
            Item, QStringLiteral("TOTAL")));
        break;
    case 24: {
        const ProcedureRows rows
            = answer(QStringLiteral("PP_INT_EST_PERC_MEDICO_CONV"), monthYear, {}, QStringLiteral("ORDER BY 1, 3"));
        // Level 1 is the physician and level 2 the insurer, as the report's ByInsurer layout
        // groups them. PERCENTUAL goes into percentage, which is the share that layout prints.
        const LevelColumns physician = levelColumns(rows, Physician);
        const LevelColumns insurer = levelColumns(rows, Insurer);
        const int quantity = rows.column(QStringLiteral("QUANTIDADE"));
        const int percentage = rows.column(QStringLiteral("PERCENTUAL"));
        const int total = rows.column(QStringLiteral("TOTAL_GERAL"));
        for (qsizetype r = 0; r < rows.size(); ++r) {
            Row row
                = itemRow(33, QStringLiteral("PERCENTUAL DE MEDICO POR CONVENIO - PACIENTES DIA"), rows, r, physician);
            row.level2 = rows.code(r, insurer.code);
            row.name2 = rows.text(r, insurer.name);
            row.quantity = rows.number(r, quantity);
            row.percentage = rows.number(r, percentage);
            row.itemTotal = rows.number(r, total);
            InsereMensal(row);
        }
        break;
    }
    case 25:
        add(standardRows(34, QStringLiteral("NUMERO DE INTERNAMENTOS POR MEDICO"),
                         answer(QStringLiteral("PP_INT_EST_ENTRADAS_MES"), {m_month, m_year, QStringLiteral("MEDICO")},
                                {}, QStringLiteral("ORDER BY CODIGO")),
                         Item, {}, true));
        break;
    case 26:
        add(itemRows(35, QStringLiteral("PERCENTUAL DE INTERNACOES POR CONVENIO"),
                     answer(QStringLiteral("PP_INT_EST_PERC_INTERN_CONV"), monthYear, {}, QStringLiteral("ORDER BY 1")),
                     Insurer, QStringLiteral("QUANTIDADE"), QStringLiteral("TOTAL_GERAL"),
                     QStringLiteral("PERCENTUAL")));
        break;
    case 27:
        add(standardRows(36, QStringLiteral("PACIENTES DIA POR MEDICO E CONVENIO"),
                         answer(QStringLiteral("PP_INT_EST_PAC_MES_CONVMED"), monthYear), Physician, Insurer, true));
        break;
    default: // steps 14 and 28 produce nothing
        break;
    }
}

void TEstatisticaInternacao::GravaDadosMes()
{
    // Without a completed GeraDadosMes, or after a write has already been done, nothing happens.
    if (!m_monthPending)
        return;
    // The delete and the inserts commit together, so the month's old rows are replaced rather than
    // added to.
    Transaction transaction(m_connection);
    m_connection.execute(QStringLiteral("DELETE FROM INT_EST_MENSAL WHERE ANO = ? AND MES = ?"), {m_year, m_month});
    for (const Row &r : std::as_const(m_rows)) {
        m_connection.execute(kMonthlyInsert,
                             {m_year, m_month, r.code, r.title, r.level1, r.name1, r.level2, r.name2, r.quantity,
                              r.percentage, r.mean, r.itemTotal, r.shareOfTotal});
    }
    transaction.commit();
    // Clearing the buffer and the flag makes a repeated call do nothing.
    m_rows.clear();
    m_monthPending = false;
}

void TEstatisticaInternacao::GeraDadosAno(int year)
{
    m_year = year;
    m_rows.clear();
    if (m_progress.start)
        m_progress.start(YearlyGroups);
    // The delete and every group's insert share one transaction. The yearly rows are read from
    // INT_EST_MENSAL, so only months already written by GravaDadosMes count.
    Transaction transaction(m_connection);
    m_connection.execute(QStringLiteral("DELETE FROM INT_EST_ANUAL WHERE ANO = ?"), {year});
    for (const YearGroup &group : kYearGroups) {
        // An entry with null codes runs kYearMortality, which recomputes the year's rate from the
        // year's counts instead of summing monthly rates: 3 deaths over 60 exits give 5.
        m_connection.execute(group.codes ? yearGroupSql(group) : kYearMortality, {year});
        step();
    }
    transaction.commit();
}

void TEstatisticaInternacao::GravaDadosAno()
{
    // Every group is written by GeraDadosAno in its transaction.
}

} // namespace corvalis
