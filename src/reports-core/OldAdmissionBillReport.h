#pragma once

#include "ReportType.h"

namespace corvalis {

// "Consumo de Material e Medicamento" of one admission of the previous
// system: the stay, then each product with its summed quantity and value.
// Value INTERNACAO: the old admission's code.
class OldAdmissionBillReport : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelAntConsumo"); }
    QString title() const override { return QStringLiteral("Consumo de Material e Medicamento"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    std::optional<ReportRefusal> validate(const ReportValues &values, const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;
};

} // namespace corvalis
