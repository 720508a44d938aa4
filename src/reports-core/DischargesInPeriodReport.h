#pragma once

#include "PeriodSelections.h"
#include "ReportType.h"

namespace corvalis {

// "Relatório de Altas, Óbitos e Transferências por Período": the rows of the
// period procedure that carry a discharge, a death or a transfer, with the
// discharge's type and the diagnosis, grouped by day.
class DischargesInPeriodReport : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelAltasObitosPeriodo"); }
    QString title() const override { return QStringLiteral("Relatório de Altas, Óbitos e Transferências Por Período"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    std::optional<ReportRefusal> validate(const ReportValues &values, const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;

    // The standard dimensions (rooms "Somente os quartos selecionados")
    // followed by the discharge types.
    static QList<PeriodDimension> dimensions();
};

} // namespace corvalis
