#pragma once

#include "ReportType.h"

namespace corvalis {

// "Listagem de Internamentos": the admissions of a period, optionally of
// chosen insurers, with the patient's CPF and the discharge.
// Values: DT_INICIAL, DT_FINAL (dd/mm/yyyy), CONVENIOS (codes; empty: all).
class AdmissionListingReport : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelListagemInternamentos"); }
    QString title() const override { return QStringLiteral("Listagem de Internamentos"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    std::optional<ReportRefusal> validate(const ReportValues &values, const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;
};

} // namespace corvalis
