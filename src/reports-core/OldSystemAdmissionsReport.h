#pragma once

#include "ReportType.h"

namespace corvalis {

// "Relatório de Internações no Período" of the previous system's tables
// (INTERNA and its registers), grouped by specialty.
// Values: TODAS ("T" every admission, "F" the period), DT_INICIAL, DT_FINAL.
class OldSystemAdmissionsReport : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelAntInternacoesPeriodo"); }
    QString title() const override { return QStringLiteral("Relatório de Internações no Período"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    std::optional<ReportRefusal> validate(const ReportValues &values, const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;

    // The earliest initial date, used by the check and by its message alike.
    static const QDate FirstDay;
};

} // namespace corvalis
