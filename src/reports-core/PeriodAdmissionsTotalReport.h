#pragma once

#include "ReportType.h"

namespace corvalis {

// "Clientes que Internaram no Hospital - Período": each stay of the period
// once per distinct physician, sector, room and bed it had in it (the rows
// of the period procedure that differ only in their day collapse).
class PeriodAdmissionsTotalReport : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelTotalInternamentosPeriodo"); }
    QString title() const override { return QStringLiteral("Clientes que Internaram no Hospital - Período"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    std::optional<ReportRefusal> validate(const ReportValues &values, const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;
};

} // namespace corvalis
