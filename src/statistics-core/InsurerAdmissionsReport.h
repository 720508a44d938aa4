#pragma once

#include "ReportType.h"

namespace corvalis {

// Admissions per insurer: a year month by month, or one month, each with a
// pie chart of the insurers' shares.
class InsurerAdmissionsReport : public ReportType
{
public:
    static const QStringList Kinds; // "Anual", "Mensal"

    QString screenClass() const override { return QStringLiteral("TfrmRelFilantropiaConvenio"); }
    QString title() const override { return QStringLiteral("Internações por convênio"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    std::optional<ReportRefusal> validate(const ReportValues &values, const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;
};

} // namespace corvalis
