#pragma once

#include "ReportType.h"

namespace corvalis {

// "Relatório de Contato de Internados": address, telephones and e-mail of
// the patients admitted in a period. Values: DT_INICIAL, DT_FINAL (today).
class InpatientContactsReport : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelContatoInternado"); }
    QString title() const override { return QStringLiteral("Relatório de Contato de Internados"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    std::optional<ReportRefusal> validate(const ReportValues &values, const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;

    // The period checks of this screen and of the births report.
    static std::optional<ReportRefusal> periodChecks(const ReportValues &values);
};

} // namespace corvalis
