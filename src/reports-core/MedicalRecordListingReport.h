#pragma once

#include "ReportType.h"

namespace corvalis {

// "Listagem de Prontuários": patients whose medical-record number lies in a
// range (all: 1 to 1000000, so patients without a number are never listed).
// Values: TODOS ("T" all numbers, "F" the range), NR_INICIAL, NR_FINAL,
// ORDEM (0 "CÓDIGO", 1 "PRONTUÁRIO", 2 "DT. NASCIMENTO", 3 "NOME").
class MedicalRecordListingReport : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelListagemProntuarios"); }
    QString title() const override { return QStringLiteral("Listagem de Prontuários"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    std::optional<ReportRefusal> validate(const ReportValues &values, const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;

    static const QStringList Orderings;
};

} // namespace corvalis
