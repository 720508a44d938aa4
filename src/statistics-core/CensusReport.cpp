/*
 * Defines the hospital census of one past day or one past month. Parameters suggest yesterday or
 * last month. Validate refuses a date that is invalid or not in the past, and build reads the same
 * typed date through typedDate. Build first adds a summary section from the daily or monthly
 * census procedure. patientDays then adds three sections over one admission source, grouped by
 * insurer, room type and physician, each with a total and a bar chart.
 */
#include "CensusReport.h"

#include "ReportChecks.h"
#include "ReportPeriod.h"

#include <algorithm>
#include <cmath>

namespace corvalis {

namespace {

// The one parameter name, used as the parameter, the report variable and the field named by a
// refusal.
const QString Data = QStringLiteral("DATA");

// Quantities are counts, except rates and averages: whole numbers print
// without decimals.
QString quantity(const QVariant &value)
{
    // A whole value such as 12.0 prints as "12", while 12.345 prints with two decimals; floor
    // equals the value only when there is no fraction.
    const double v = value.toDouble();
    return ValueFormat::number(v, std::floor(v) == v ? 0 : 2);
}

// Appends a section to d and returns it. The section counts the source rows flagged as admitted or
// in-patient for each code and name pair, ordered by name. It lists "code - name" with its count
// and sums the counts as the total. A bar chart of name against count follows the section.
ReportSection &patientDays(ReportDefinition &d, const QString &title, const QString &code, const QString &name,
                           const QString &source, const QVariantList &values, const QString &chartTitle)
{
    ReportSection &s = d.addSection();
    s.title = title;
    // The patient-days are the rows of admission or at the census moment.
    s.sql = QStringLiteral("SELECT %1, %2, COUNT(*) AS \"COUNT\" FROM %3 WHERE FLAG_ADMITIDO = 1 OR FLAG_INTERNADO = 1 "
                           "GROUP BY %1, %2 ORDER BY %2")
                .arg(code, name, source);
    s.values = values;
    s.columns = {{QStringLiteral("Descrição"), ReportCell::computed([code, name](const RowView &v) -> QString {
                      return v.text(code) + QStringLiteral(" - ") + v.text(name);
                  }),
                  60},
                 {QStringLiteral("Qtde."), ReportCell::column(QStringLiteral("COUNT"), ValueFormat::integer()), 12,
                  ReportAlign::Right}};
    s.summary << ReportCell::sum(QStringLiteral("COUNT"), ValueFormat::integer())
                     .prefixed(QStringLiteral("Total de Pacientes-Dia: "));
    ReportBand chart(QStringLiteral("gráfico"), 70);
    chart.add(ReportElement::chartOf(QRectF(0, 0, 190, 70), [chartTitle, name](const RowView &v) {
        ReportChart c;
        c.kind = ReportChart::Kind::HorizontalBars;
        c.title = chartTitle;
        // With no rows, the loop does not run and the chart has no points.
        const ReportRows *rows = v.rows();
        for (qsizetype i = 0; rows && i < rows->size(); ++i)
            c.points.append({rows->value(i, rows->columnIndex(name)).toString().trimmed(),
                             rows->value(i, rows->columnIndex(QStringLiteral("COUNT"))).toDouble()});
        // Bars are sorted by count, smallest first. stable_sort keeps equal counts in the SQL's
        // order by name.
        std::stable_sort(c.points.begin(), c.points.end(),
                         [](const auto &a, const auto &b) { return a.second < b.second; });
        return c;
    }));
    s.after << chart;
    return s;
}

} // namespace

CensusReport::CensusReport(Kind kind)
    : m_kind(kind)
{ }

QString CensusReport::screenClass() const
{
    // Gives the screen class name for each kind.
    return m_kind == Kind::Daily ? QStringLiteral("TfrmRelEstCensoDiario") : QStringLiteral("TfrmRelEstCensoMensal");
}

QString CensusReport::title() const
{
    return m_kind == Kind::Daily ? QStringLiteral("Censo Diário") : QStringLiteral("Censo Mensal");
}

QList<ReportParameter> CensusReport::parameters(const ReportContext &context) const
{
    // Daily suggests yesterday. Monthly suggests the previous month as MM/yyyy, so in January it
    // suggests 12 of the previous year.
    const QDate today = context.now.date();
    if (m_kind == Kind::Daily)
        return {{Data, QStringLiteral("Data (dd/mm/aaaa), anterior a hoje"), ReportPeriod::text(today.addDays(-1))}};
    return {{Data, QStringLiteral("Mês/Ano (mm/aaaa), anterior ao mês corrente"),
             today.addMonths(-1).toString(QStringLiteral("MM/yyyy"))}};
}

// For Monthly, "01/" is prefixed, so "07/yyyy" parses as day 1 of month 7. Text that does not
// match gives an invalid QDate.
QDate CensusReport::typedDate(const ReportValues &values) const
{
    const QString text = values.text(Data);
    if (m_kind == Kind::Daily)
        return QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    return QDate::fromString(QStringLiteral("01/") + text, QStringLiteral("dd/MM/yyyy"));
}

// Three checks on the first day of the typed month. Suppose today is in month 5. Month 4 of this
// year passes. Month 5 or later of this year is refused. Any month of a later year is refused. Any
// month of an earlier year passes. An invalid date has its own message.
std::optional<ReportRefusal> CensusReport::refuseMonthNotPast(const QDate &first, const QDate &today,
                                                              const QString &parameter)
{
    ReportChecks checks({}, ReportRefusal::Kind::Information);
    checks.refuseIf([&] { return !first.isValid(); }, QStringLiteral("Mês/Ano inválido, verifique!"), parameter)
        .refuseIf([&] { return first.year() > today.year(); },
                  QStringLiteral("O ano informado(%1) devem ser menor ou igual ao atual(%2), verifique!")
                      .arg(first.year())
                      .arg(today.year()),
                  parameter)
        .refuseIf([&] { return first.year() == today.year() && first.month() >= today.month(); },
                  QStringLiteral("O para o ano informado(%1), o mês informado(%2) deve ser menor que o corrente(%3), "
                                 "verifique!")
                      .arg(first.year())
                      .arg(first.month())
                      .arg(today.month()),
                  parameter);
    // Returns the refusal that checks.first() gives, if any.
    return checks.first();
}

// Monthly uses the shared month check. Daily refuses text that does not parse, and refuses today
// or any later day, so yesterday is the latest day accepted.
std::optional<ReportRefusal> CensusReport::validate(const ReportValues &values, const ReportContext &context) const
{
    const QDate date = typedDate(values);
    if (m_kind == Kind::Monthly)
        return refuseMonthNotPast(date, context.now.date(), Data);
    ReportChecks checks({}, ReportRefusal::Kind::Information);
    checks.refuseIf([&] { return !date.isValid() || date >= context.now.date(); },
                    QStringLiteral("Data inválida para a visualização do Censo Diário, verifique!"), Data);
    return checks.first();
}

// Relies on the same typedDate as validate. The header shows the text as typed, not the parsed
// date.
ReportDefinition CensusReport::build(const ReportValues &values, ReportContext &context) const
{
    const QDate date = typedDate(values);
    const bool daily = m_kind == Kind::Daily;
    ReportDefinition d = baseDefinition(context);
    d.variables.insert(Data, values.text(Data));
    d.headerLines << ReportCell::variable(Data).prefixed(daily ? QStringLiteral("Dia/ Mês/Ano: ")
                                                               : QStringLiteral("Mês/Ano: "));
    // A daily period is that one day. A monthly period runs from day 1 to the day before the next
    // month's first, so month 2 of a leap year ends on day 29.
    const ReportPeriod period {date, daily ? date : date.addMonths(1).addDays(-1)};

    ReportSection &summary = d.addSection();
    summary.title = QStringLiteral("   1 - Resumo Hospitalar");
    if (daily) {
        // The daily procedure takes the day; the monthly one takes the month and year numbers
        // rather than dates.
        summary.sql = QStringLiteral("SELECT CD_ITEM, NM_ITEM, QT_ITEM FROM PP_INT_EST_CENSO_DIARIO(?)");
        summary.values = {period.start()};
    } else {
        summary.sql = QStringLiteral("SELECT CD_ITEM, NM_ITEM, QT_ITEM FROM PP_INT_EST_CENSO_MENSAL(?, ?)");
        summary.values = {date.month(), date.year()};
    }
    summary.columns = {
        {QStringLiteral("Descrição"), ReportCell::computed([](const RowView &v) -> QString {
             return v.text(QStringLiteral("CD_ITEM")) + QStringLiteral(" - ") + v.text(QStringLiteral("NM_ITEM"));
         }),
         60},
        {QStringLiteral("Qtde."),
         ReportCell::computed([](const RowView &v) -> QString { return quantity(v.value(QStringLiteral("QT_ITEM"))); }),
         12, ReportAlign::Right}};

    // The daily source takes one date and the monthly one takes two. rowsOf supplies exactly as
    // many values as the chosen source has placeholders.
    const QString source
        = daily ? QStringLiteral("PP_INT_GET_INTERNAMENTOS_DIA(?)") : QStringLiteral("PP_INT_GET_INTER_PERIODO(?, ?)");
    const QVariantList rowsOf = daily ? QVariantList {period.start()} : QVariantList {period.start(), period.end()};
    // The three sections share one source and its values and differ only in the code and name
    // columns.
    patientDays(d, QStringLiteral("   2 - Pacientes-Dia por Convênio"), QStringLiteral("CD_CONVENIO"),
                QStringLiteral("NM_CONVENIO"), source, rowsOf,
                QStringLiteral("Gráfico de Pacientes - Dia por Convênio"));
    patientDays(d, QStringLiteral("   3 - Pacientes-Dia por Tipo de Aposento"), QStringLiteral("CD_TIPO_APOSENTO"),
                QStringLiteral("NM_TIPO_APOSENTO"), source, rowsOf,
                QStringLiteral("Gráfico de Pacientes - Dia por Tipo de Aposento"));
    patientDays(d, QStringLiteral("   4 - Pacientes-Dia por Médico"), QStringLiteral("CD_MEDICO"),
                QStringLiteral("NM_MEDICO"), source, rowsOf, QStringLiteral("Gráfico de Pacientes - Dia por Médico"));
    return d;
}

} // namespace corvalis
