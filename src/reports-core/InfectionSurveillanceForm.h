#pragma once

#include "ReportType.h"

namespace corvalis {

// Form 243, "Ficha de Vigilância Epidemiológica de Infecção - SCIH": the
// infection-control sheet of an admission, its identification filled, the
// rest left for hand entry; the admission bar code always printed.
// Values: CD_INTERNAMENTO.
class InfectionSurveillanceForm : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRel243"); }
    QString title() const override { return QStringLiteral("Ficha de Vigilância Epidemiológica de Infecção - SCIH"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;
};

} // namespace corvalis
