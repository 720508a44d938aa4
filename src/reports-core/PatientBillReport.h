#pragma once

#include "ReportType.h"

namespace corvalis {

// "Consumo de Material e Medicamento": an admission's bill so far: the
// materials and drugs consumed (by product), the fees and the daily rates,
// each with its count and value, and the total. A bill of an admission not
// yet discharged says it is a preview. Values: CD_INTERNAMENTO.
class PatientBillReport : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelFaturaCliente"); }
    QString title() const override { return QStringLiteral("Consumo de Material e Medicamento"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    std::optional<ReportRefusal> validate(const ReportValues &values, const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;
};

} // namespace corvalis
