/*
 * Lists the rows of the period procedure flagged as discharge, death or transfer, grouped by day.
 * dimensions is the shared list of selections with the discharge types appended last. parameters
 * and validate hand that list to PeriodSelections. build splits it again, so the types filter the
 * discharge record and the rest filter the period procedure.
 */
#include "DischargesInPeriodReport.h"

#include "AdmissionsInPeriodReport.h"
#include "PeriodSelections.h"
#include "ReportPeriod.h"

namespace corvalis {

QList<PeriodDimension> DischargesInPeriodReport::dimensions()
{
    QList<PeriodDimension> list = PeriodSelections::standard();
    for (PeriodDimension &d : list) {
        // Only the rooms-and-beds dimension gets this label.
        if (d.isRoomsAndBeds())
            d.selectedText = QStringLiteral("Somente os quartos selecionados");
    }
    list << PeriodSelections::dischargeTypes();
    return list;
}

QList<ReportParameter> DischargesInPeriodReport::parameters(const ReportContext &context) const
{
    return PeriodSelections::parameters(context, dimensions());
}

std::optional<ReportRefusal> DischargesInPeriodReport::validate(const ReportValues &values, const ReportContext &) const
{
    return PeriodSelections::validate(values);
}

ReportDefinition DischargesInPeriodReport::build(const ReportValues &values, ReportContext &context) const
{
    const ReportPeriod period {values.date(QStringLiteral("DT_INICIAL")), values.date(QStringLiteral("DT_FINAL"))};
    QList<PeriodDimension> all = dimensions();
    // takeLast removes the discharge types, which dimensions appends last, leaving the standard
    // ones in all.
    const PeriodDimension types = all.takeLast();

    // The definition still receives the full list, types included.
    ReportDefinition d = PeriodSelections::definition(*this, values, context, dimensions(), QPageSize::Letter,
                                                      QMarginsF(10, 10, 10, 10));

    // The discharge is the one recorded at the row's moment of discharge
    // (an undone discharge's record is not a discharge).
    ReportSection &s = d.addSection();
    // The join keeps only the discharge record of kind A dated at the row's DT_ALTA. The CASE
    // checks discharge first, so a row flagged both ALTA and OBITO shows ALTA.
    s.sql = QStringLiteral(
        "SELECT P.DATA, P.CD_INTERNAMENTO, P.CD_PACIENTE, P.NM_PACIENTE, P.CD_CONVENIO, P.NM_CONVENIO, "
        "P.CD_MEDICO, P.NM_MEDICO, P.CD_ESPECIALIDADE, P.NM_ESPECIALIDADE, P.CD_QUARTO, P.LEITO, P.CD_SETOR, "
        "P.NM_SETOR, P.CD_CIDADE, P.NM_CIDADE, P.DT_INTERNACAO, P.DT_ALTA, "
        "CASE WHEN P.FLAG_ALTA = 1 THEN 'ALTA' WHEN P.FLAG_OBITO = 1 THEN 'OBITO' ELSE 'TRANSFERENCIA' END "
        "AS IS_OBITO, A.CD_TIPO_ALTA, T.NM_TIPO_ALTA, P.CID10 "
        "FROM PP_INT_GET_INTER_PERIODO(?, ?) P "
        "JOIN INT_ALTAS A ON A.CD_INTERNAMENTO = P.CD_INTERNAMENTO AND A.DT_ALTA = P.DT_ALTA "
        "AND A.TIPO_ALTA = 'A' "
        "JOIN INT_TIPO_ALTA T ON T.CD_TIPO_ALTA = A.CD_TIPO_ALTA "
        "WHERE (P.FLAG_OBITO = 1 OR P.FLAG_TRANSFERIDO = 1 OR P.FLAG_ALTA = 1)");
    // The period bounds come first, matching the procedure's two placeholders, before applyAll
    // appends its own values.
    s.values = {period.start(), period.end()};
    PeriodSelections::applyAll(all, values, QStringLiteral("P"), s.sql, s.values);
    // Types are qualified by A, the discharge record, not by the procedure.
    PeriodSelections::applyAll({types}, values, QStringLiteral("A"), s.sql, s.values);
    s.sql += QStringLiteral(" ORDER BY P.DATA, P.DT_INTERNACAO");
    s.detailStyle = ReportStyle::normal(7);
    s.columns = AdmissionsInPeriodReport::dayColumns(0, QStringLiteral("/"));
    // Both inserts go before the last column. The second insert's index is again the old last
    // column's, so the columns end with Tipo, CID, then that column.
    s.columns.insert(s.columns.size() - 1,
                     {QStringLiteral("Tipo"), ReportCell::column(QStringLiteral("IS_OBITO")), 13});
    s.columns.insert(s.columns.size() - 1, {QStringLiteral("CID"), ReportCell::column(QStringLiteral("CID10")), 4});
    AdmissionsInPeriodReport::groupByDay(s);
    return d;
}

} // namespace corvalis
