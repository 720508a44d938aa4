#pragma once

#include "ReportType.h"

namespace corvalis {

// "Relatório de Internações": every row of the period procedure (one per
// admission and day), narrowed by the chosen records, grouped by day.
class AdmissionsInPeriodReport : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelInternacoesPeriodo"); }
    QString title() const override { return QStringLiteral("Relatório de Internações"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    std::optional<ReportRefusal> validate(const ReportValues &values, const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;

    // The columns the day listings print of a period procedure's row.
    static QList<ReportColumn> dayColumns(int admissionDigits, const QString &roomBedSeparator);
    // Rows grouped by DATA ("Data: "), counted per day and in the whole report.
    static void groupByDay(ReportSection &section);
};

} // namespace corvalis
