#pragma once

#include "ReportType.h"

namespace corvalis {

// "LISTAGEM DE INTERNAMENTOS NO DIA": admissions of a period grouped by the
// day they came in, optionally of chosen insurers.
// Values: DT_INICIAL, DT_FINAL, CONVENIOS (codes; empty: all).
class AdmissionsByDayReport : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelInternamentosData"); }
    QString title() const override { return QStringLiteral("LISTAGEM DE INTERNAMENTOS NO DIA"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    std::optional<ReportRefusal> validate(const ReportValues &values, const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;
};

} // namespace corvalis
