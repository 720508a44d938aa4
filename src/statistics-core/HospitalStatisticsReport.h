#pragma once

#include "ReportType.h"

namespace corvalis {

// The generated statistics of one month or one year, one page per group of
// indicators, read from the monthly or the yearly table. A period that was
// never generated prints its sections empty.
class HospitalStatisticsReport : public ReportType
{
public:
    static const QStringList Kinds; // "Mensal", "Anual"

    QString screenClass() const override { return QStringLiteral("TfrmRelFilantropiaMensal"); }
    QString title() const override { return QStringLiteral("RELATÓRIO ESTATÍSTICO"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    std::optional<ReportRefusal> validate(const ReportValues &values, const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;
};

} // namespace corvalis
