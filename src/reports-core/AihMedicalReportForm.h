#pragma once

#include "ReportType.h"

namespace corvalis {

// "Laudo Médico para Emissão de AIH": the municipal health department's
// medical report for issuing an AIH, under the department's header lines:
// the patient and the requesting physician filled in, the clinical blocks
// and the department's decision left for hand entry, and the unit (the
// hospital's name and CNPJ). Values: CD_INTERNAMENTO.
class AihMedicalReportForm : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelLaudoMedEmissaoAIH"); }
    QString title() const override { return QStringLiteral("Laudo Médico para Emissão de AIH"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;
};

} // namespace corvalis
