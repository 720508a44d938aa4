/*
 * Counts the exported CIH admission records by month and insurer over a chosen year, semester,
 * quarter or month. period turns the TIPO, ANO, SEMESTRE, TRIMESTRE and MES values into first and
 * last dates, and validate and build share it. years lists the years that have export dates,
 * newest first, to choose from. Build adds a detail section grouped by month with monthly totals,
 * then a summary per insurer with the report total.
 */
#include "CihIssueReport.h"

#include "ReportChecks.h"
#include "ReportPeriod.h"
#include "db/Connection.h"

namespace corvalis {

// The list position matches the TIPO code that period switches on: 0 annual, 1 semester, 2
// quarter, 3 month.
const QStringList CihIssueReport::Kinds {QStringLiteral("Anual"), QStringLiteral("Semestral"),
                                         QStringLiteral("Trimestral"), QStringLiteral("Mensal")};

// Returns an empty list when no row has an export date.
QList<int> CihIssueReport::years(Connection &connection)
{
    QList<int> result;
    const RowSet rows
        = connection.select(QStringLiteral("SELECT DISTINCT EXTRACT(YEAR FROM DT_EXPORTACAO) FROM INT_CIH_INTERNACAO "
                                           "WHERE DT_EXPORTACAO IS NOT NULL ORDER BY 1 DESC"));
    for (const QVariantList &row : rows.rows())
        result << row.at(0).toInt();
    return result;
}

// Semester 2 gives first month 7 and 6 months, from day 1 of July to day 31 of December. Quarter 3
// runs from July to September 30. Month 5 covers that month only. An unknown TIPO returns a pair
// of invalid dates.
std::pair<QDate, QDate> CihIssueReport::period(const ReportValues &values)
{
    const int year = values.integer(QStringLiteral("ANO"), 0);
    // The first month and the number of months of each kind.
    int firstMonth = 1;
    int months = 12;
    switch (values.integer(QStringLiteral("TIPO"), 0)) {
    case 0:
        break;
    case 1:
        firstMonth = 1 + 6 * (values.integer(QStringLiteral("SEMESTRE"), 0) - 1);
        months = 6;
        break;
    case 2:
        firstMonth = 1 + 3 * (values.integer(QStringLiteral("TRIMESTRE"), 0) - 1);
        months = 3;
        break;
    case 3:
        firstMonth = values.integer(QStringLiteral("MES"), 0);
        months = 1;
        break;
    default:
        return {};
    }
    // Built before the checks; an out-of-range month such as 13 only makes the date invalid.
    const QDate first(year, firstMonth, 1);
    // Semester 3 gives 13 + 5 > 12, semester or quarter 0 gives a first month below 1, and a
    // missing ANO reads as 0, below 1900. Each of these returns invalid dates.
    if (year < 1900 || firstMonth < 1 || firstMonth + months - 1 > 12 || !first.isValid())
        return {};
    return {first, first.addMonths(months).addDays(-1)};
}

QList<ReportParameter> CihIssueReport::parameters(const ReportContext &context) const
{
    const QDate today = context.now.date();
    return {
        {QStringLiteral("TIPO"), QStringLiteral("0 anual, 1 semestral, 2 trimestral, 3 mensal"), QStringLiteral("0")},
        {QStringLiteral("ANO"), QStringLiteral("Ano"), QString::number(today.year())},
        {QStringLiteral("SEMESTRE"), QStringLiteral("Semestre (1 ou 2)"), QStringLiteral("1")},
        {QStringLiteral("TRIMESTRE"), QStringLiteral("Trimestre (1 a 4)"), QStringLiteral("1")},
        {QStringLiteral("MES"), QStringLiteral("Mês (1 a 12)"), QStringLiteral("1")}};
}

// Checking first alone is enough, because period returns both dates valid or both invalid.
std::optional<ReportRefusal> CihIssueReport::validate(const ReportValues &values, const ReportContext &) const
{
    const auto [first, last] = period(values);
    ReportChecks checks;
    checks.refuseIf([&] { return !first.isValid(); }, QStringLiteral("Período inválido, verifique!"),
                    QStringLiteral("ANO"));
    return checks.first();
}

ReportDefinition CihIssueReport::build(const ReportValues &values, ReportContext &context) const
{
    // Computes the period again from the same values that validate checked.
    const auto [first, last] = period(values);
    const ReportPeriod p {first, last};
    ReportDefinition d = baseDefinition(context);
    d.headerLines << ReportCell::text(
        QStringLiteral("Período: %1 a %2").arg(ReportPeriod::text(first), ReportPeriod::text(last)));
    // The FROM and WHERE tail shared by both sections. It keeps only rows flagged EXPORTADO = 'T'
    // with an export date between the two placeholders, which are bound to the period's start and
    // end.
    const QString exported
        = QStringLiteral("FROM INT_CIH_INTERNACAO C JOIN INT_INTERNAMENTOS I ON I.CD_INTERNAMENTO = C.CD_INTERNACAO "
                         "JOIN CONVENIOS V ON V.COD = I.CD_CONVENIO "
                         "WHERE C.EXPORTADO = 'T' AND C.DT_EXPORTACAO BETWEEN ? AND ? ");
    // Renders the insurer as "code - name".
    const QString insurer = QStringLiteral("(V.COD || ' - ' || V.CONVENIO)");

    ReportSection &detail = d.addSection();
    // ANO_MES is text such as "7/<year>" without a leading zero. Rows are ordered by the numeric
    // year and month first, so the months come out in calendar order.
    detail.sql = QStringLiteral("SELECT EXTRACT(MONTH FROM C.DT_EXPORTACAO) AS MES, EXTRACT(YEAR FROM C.DT_EXPORTACAO) "
                                "AS ANO, (EXTRACT(MONTH FROM C.DT_EXPORTACAO) || '/' || "
                                "EXTRACT(YEAR FROM C.DT_EXPORTACAO)) AS ANO_MES, %1 AS CONVENIO, COUNT(*) AS "
                                "QUANTIDADE %2 GROUP BY 1, 2, 3, 4 ORDER BY 2, 1, 3, 4")
                     .arg(insurer, exported);
    detail.values = {p.start(), p.end()};
    // A group starts at each change of ANO_MES and ends with the sum of QUANTIDADE for that month.
    ReportGroup competence;
    competence.key = ReportCell::column(QStringLiteral("ANO_MES"));
    competence.header = ReportCell::column(QStringLiteral("ANO_MES")).prefixed(QStringLiteral("Competência: "));
    competence.footer << ReportCell::sum(QStringLiteral("QUANTIDADE"), ValueFormat::integer())
                             .prefixed(QStringLiteral("Total do Mês: "));
    detail.groups << competence;
    detail.columns
        = {{QStringLiteral("Convênio"), ReportCell::column(QStringLiteral("CONVENIO")), 60},
           {QStringLiteral("Quantidade"), ReportCell::column(QStringLiteral("QUANTIDADE"), ValueFormat::integer()), 15,
            ReportAlign::Right}};

    // Totals each insurer over the whole period, with the same placeholders and the detail columns
    // copied.
    ReportSection &summary = d.addSection();
    summary.title = QStringLiteral("Resumo do Relatório");
    summary.sql = QStringLiteral("SELECT %1 AS CONVENIO, COUNT(*) AS QUANTIDADE %2 GROUP BY 1 ORDER BY 1")
                      .arg(insurer, exported);
    summary.values = {p.start(), p.end()};
    summary.columns = detail.columns;
    summary.summary << ReportCell::sum(QStringLiteral("QUANTIDADE"), ValueFormat::integer())
                           .prefixed(QStringLiteral("Total do Relatório: "));
    return d;
}

} // namespace corvalis
