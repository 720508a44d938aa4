#pragma once

#include "ReportType.h"

namespace corvalis {

// "Relatório de Internações" of one patient in the tables of the previous
// system (printed from the search of old admissions): the patient's block
// and one line per old admission. Value CLIENTE: the patient's code.
class OldPatientAdmissionsReport : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelAntInternacoesCliente"); }
    QString title() const override { return QStringLiteral("Relatório de Internações"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    std::optional<ReportRefusal> validate(const ReportValues &values, const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;
};

} // namespace corvalis
