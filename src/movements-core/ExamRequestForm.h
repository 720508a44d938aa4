#pragma once

#include "ReportType.h"

namespace corvalis {

// The exam request form of an admitted patient: the admission, patient,
// insurer and physician, then the exams requested for the admission (its
// own requests, kind 'I') with their observations. Values: CD_ATENDIMENTO
// (the admission).
class ExamRequestForm : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmImpSolicitacaoExames"); }
    QString title() const override { return QStringLiteral("Solicitação de Exames"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;
};

} // namespace corvalis
