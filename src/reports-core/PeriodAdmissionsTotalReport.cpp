/*
 * Lists the admissions of a period from the period procedure. Its parameters, checks and header
 * lines come from PeriodSelections, using the standard dimensions. Build gets a landscape Letter
 * definition with 10 mm margins. It then appends each narrowing dimension's condition after WHERE
 * 1 = 1, and finally groups on all twelve output columns.
 */
#include "PeriodAdmissionsTotalReport.h"

#include "PeriodSelections.h"
#include "ReportColumns.h"
#include "ReportPeriod.h"

namespace corvalis {

QList<ReportParameter> PeriodAdmissionsTotalReport::parameters(const ReportContext &context) const
{
    return PeriodSelections::parameters(context, PeriodSelections::standard());
}

std::optional<ReportRefusal> PeriodAdmissionsTotalReport::validate(const ReportValues &values,
                                                                   const ReportContext &) const
{
    return PeriodSelections::validate(values);
}

ReportDefinition PeriodAdmissionsTotalReport::build(const ReportValues &values, ReportContext &context) const
{
    const ReportPeriod period {values.date(QStringLiteral("DT_INICIAL")), values.date(QStringLiteral("DT_FINAL"))};
    // One list drives both the header lines and the conditions, so a bold header line always
    // matches a filter that was applied.
    const QList<PeriodDimension> dimensions = PeriodSelections::standard();

    ReportDefinition d = PeriodSelections::definition(*this, values, context, dimensions, QPageSize::Letter,
                                                      QMarginsF(10, 10, 10, 10));

    // The period's end is given as a date: the procedure covers that whole day.
    ReportSection &s = d.addSection();
    // The alias P must match the qualifier given to applyAll. WHERE 1 = 1 lets every appended
    // condition begin with " AND ".
    s.sql = QStringLiteral("SELECT P.CD_INTERNAMENTO, P.CD_PACIENTE, P.NM_PACIENTE, "
                           "P.CD_CONVENIO || '-' || P.NM_CONVENIO AS CONVENIO, "
                           "P.CD_MEDICO || '-' || P.NM_MEDICO AS MEDICO, "
                           "P.CD_ESPECIALIDADE || '-' || P.NM_ESPECIALIDADE AS ESPECIALIDADE, "
                           "P.CD_SETOR || '-' || P.NM_SETOR AS SETOR, "
                           "P.CD_QUARTO || '/' || P.LEITO AS QUARTO_LETO, P.DT_INTERNACAO, P.DT_ALTA, "
                           "P.CD_CIDADE || '-' || P.NM_CIDADE AS CIDADE, P.CID10 "
                           "FROM PP_INT_GET_INTER_PERIODO(?, ?) P WHERE 1 = 1");
    // Both bounds are bound at midnight, in the same order as the two placeholders.
    s.values = {QDateTime(period.first, QTime(0, 0)), QDateTime(period.last, QTime(0, 0))};
    // Condition values are appended after the two dates, in the order their placeholders follow in
    // the statement.
    PeriodSelections::applyAll(dimensions, values, QStringLiteral("P"), s.sql, s.values);
    // This must come after applyAll, since conditions belong in the WHERE clause. The twelve
    // positions are every output column. ORDER BY 3, 10 sorts by NM_PACIENTE, then DT_ALTA.
    s.sql += QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 ORDER BY 3, 10");
    s.detailStyle = ReportStyle::normal(7);
    s.columns = {
        {QStringLiteral("Intern."), ReportCell::column(QStringLiteral("CD_INTERNAMENTO")), 6},
        {QStringLiteral("Cliente"),
         ReportColumns::codeAndName(QStringLiteral("CD_PACIENTE"), QStringLiteral("NM_PACIENTE"), 0), 22},
        {QStringLiteral("Convênio"), ReportCell::column(QStringLiteral("CONVENIO")), 12},
        {QStringLiteral("Médico"), ReportCell::column(QStringLiteral("MEDICO")), 14},
        {QStringLiteral("CID10"), ReportCell::column(QStringLiteral("CID10")), 5},
        {QStringLiteral("Especialidade"), ReportCell::column(QStringLiteral("ESPECIALIDADE")), 12},
        {QStringLiteral("Setor"), ReportCell::column(QStringLiteral("SETOR")), 10},
        {QStringLiteral("Q/L"), ReportCell::column(QStringLiteral("QUARTO_LETO")), 6},
        {QStringLiteral("Dt.Internação"), ReportCell::column(QStringLiteral("DT_INTERNACAO"), ValueFormat::dateTime()),
         11},
        {QStringLiteral("Data Alta"), ReportCell::computed([](const RowView &v) -> QString {
             const QDateTime moment = v.value(QStringLiteral("DT_ALTA")).toDateTime();
             // A discharge that is missing or dated in year 1900 or earlier prints as " - ".
             return moment.isValid() && moment.date().year() > 1900 ? ValueFormat::dateTime(moment)
                                                                    : QStringLiteral(" - ");
         }),
         11},
        {QStringLiteral("Cidade"), ReportCell::column(QStringLiteral("CIDADE")), 12},
    };
    // The count is of grouped rows. An admission that appears with two physicians counts twice.
    s.summary << ReportCell::count().prefixed(QStringLiteral("Total de Registros no Relatório: "));
    return d;
}

} // namespace corvalis
