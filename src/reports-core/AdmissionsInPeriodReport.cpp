/*
 * Builds the admissions-in-period report from the procedure PP_INT_GET_INTER_PERIODO.
 * PeriodSelections supplies the form parameters, the validation, the page setup and the filters,
 * all over the standard list of dimensions. build fills one section, then takes its columns from
 * dayColumns and its day grouping from groupByDay. Those two helpers are static, so they need no
 * report instance.
 */
#include "AdmissionsInPeriodReport.h"

#include "PeriodSelections.h"
#include "ReportColumns.h"
#include "ReportPeriod.h"

namespace corvalis {

// parameters, validate and build all use PeriodSelections::standard(), so the form, the checks and
// the SQL filters cover the same dimensions. Changing one of these lists alone would put them out
// of step.
QList<ReportParameter> AdmissionsInPeriodReport::parameters(const ReportContext &context) const
{
    return PeriodSelections::parameters(context, PeriodSelections::standard());
}

std::optional<ReportRefusal> AdmissionsInPeriodReport::validate(const ReportValues &values, const ReportContext &) const
{
    return PeriodSelections::validate(values);
}

QList<ReportColumn> AdmissionsInPeriodReport::dayColumns(int admissionDigits, const QString &roomBedSeparator)
{
    using ReportColumns::codeAndName;
    // A positive admissionDigits prints the admission code with ValueFormat::code at that width,
    // and zero or less prints it as plain text. build passes 5.
    return {
        {QStringLiteral("Intern."),
         ReportCell::column(QStringLiteral("CD_INTERNAMENTO"),
                            admissionDigits > 0 ? ValueFormat::code(admissionDigits) : ValueFormat::text()),
         6},
        {QStringLiteral("Cliente"), codeAndName(QStringLiteral("CD_PACIENTE"), QStringLiteral("NM_PACIENTE"), 0), 22},
        {QStringLiteral("Convênio"), codeAndName(QStringLiteral("CD_CONVENIO"), QStringLiteral("NM_CONVENIO"), 0), 12},
        {QStringLiteral("Médico"), codeAndName(QStringLiteral("CD_MEDICO"), QStringLiteral("NM_MEDICO"), 0), 14},
        {QStringLiteral("Especialidade"),
         codeAndName(QStringLiteral("CD_ESPECIALIDADE"), QStringLiteral("NM_ESPECIALIDADE"), 0), 12},
        {QStringLiteral("Setor"), codeAndName(QStringLiteral("CD_SETOR"), QStringLiteral("NM_SETOR"), 0), 10},
        {QStringLiteral("Q/L"), ReportCell::computed([roomBedSeparator](const RowView &v) -> QString {
             // Only the room is tested for null. With no room the cell stays empty instead of
             // showing a bare separator. Room 12, bed 3 and " - " give "12 - 3".
             if (v.value(QStringLiteral("CD_QUARTO")).isNull())
                 return {};
             return v.text(QStringLiteral("CD_QUARTO")) + roomBedSeparator + v.text(QStringLiteral("LEITO"));
         }),
         6},
        {QStringLiteral("Dt.Internação"), PeriodSelections::shortMoment(QStringLiteral("DT_INTERNACAO")), 12},
        {QStringLiteral("Dt.Alta"), PeriodSelections::shortMoment(QStringLiteral("DT_ALTA")), 12},
        {QStringLiteral("Cidade"), codeAndName(QStringLiteral("CD_CIDADE"), QStringLiteral("NM_CIDADE"), 0), 12},
    };
}

void AdmissionsInPeriodReport::groupByDay(ReportSection &section)
{
    ReportGroup day;
    day.key = ReportCell::column(QStringLiteral("DATA"), ValueFormat::date());
    // The header reuses the key cell, so the header shows the date in the same format the grouping
    // uses.
    day.header = day.key.prefixed(QStringLiteral("Data: "));
    day.footer << ReportCell::count().prefixed(QStringLiteral("Total Registros por Dia: "));
    section.groups << day;
    section.summary << ReportCell::count().prefixed(QStringLiteral("Total de Registros no Relatório: "));
}

ReportDefinition AdmissionsInPeriodReport::build(const ReportValues &values, ReportContext &context) const
{
    const ReportPeriod period {values.date(QStringLiteral("DT_INICIAL")), values.date(QStringLiteral("DT_FINAL"))};
    const QList<PeriodDimension> dimensions = PeriodSelections::standard();

    // The page is A4, and QMarginsF takes left, top, right and bottom, so the margins are 6, 10, 6
    // and 10.
    ReportDefinition d
        = PeriodSelections::definition(*this, values, context, dimensions, QPageSize::A4, QMarginsF(6, 10, 6, 10));

    ReportSection &s = d.addSection();
    // WHERE 1 = 1 gives applyAll a WHERE clause that is already open, which its conditions can
    // extend.
    s.sql = QStringLiteral("SELECT P.DATA, P.CD_INTERNAMENTO, P.CD_PACIENTE, P.NM_PACIENTE, P.CD_CONVENIO, "
                           "P.NM_CONVENIO, P.CD_MEDICO, P.NM_MEDICO, P.CD_ESPECIALIDADE, P.NM_ESPECIALIDADE, "
                           "P.CD_QUARTO, P.LEITO, P.CD_SETOR, P.NM_SETOR, P.CD_CIDADE, P.NM_CIDADE, "
                           "P.DT_INTERNACAO, P.DT_ALTA "
                           "FROM PP_INT_GET_INTER_PERIODO(?, ?) P WHERE 1 = 1");
    // The procedure's two placeholders take the period bounds. applyAll then appends its own
    // values after them, in the order of its SQL.
    s.values = {period.start(), period.end()};
    PeriodSelections::applyAll(dimensions, values, QStringLiteral("P"), s.sql, s.values);
    // Sorting by P.DATA first keeps each day together for the grouping that groupByDay adds.
    s.sql += QStringLiteral(" ORDER BY P.DATA, P.NM_PACIENTE");
    s.detailStyle = ReportStyle::normal(7);
    s.columns = dayColumns(5, QStringLiteral(" - "));
    groupByDay(s);
    return d;
}

} // namespace corvalis
