#pragma once

#include "PeriodSelections.h"
#include "ReportType.h"

namespace corvalis {

// "Relatório de Internamentos com Procedimento e CID": the admissions of the
// period with their procedure and diagnosis, by insurer, in one of three
// layouts (value TIPO): 0 compact without the patient, 1 compact with the
// patient (both count the procedures), 2 complete (one line per admission).
class ProcedureDiagnosisReport : public ReportType
{
public:
    enum Layout { CompactWithoutName = 0, CompactWithName = 1, Complete = 2 };

    QString screenClass() const override { return QStringLiteral("TfrmRelIntProcCid"); }
    QString title() const override { return QStringLiteral("Relatório de Internamentos com Procedimento e CID"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    std::optional<ReportRefusal> validate(const ReportValues &values, const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;

    // Physicians, patients, cities, insurers, procedures and diagnoses, in
    // the order the statement applies them.
    static QList<PeriodDimension> dimensions();
    static QStringList layoutNames();
};

} // namespace corvalis
