#pragma once

#include "ReportType.h"

namespace corvalis {

// "Relatório de Hospitalizados, Altas, Transferências e Óbitos do Dia": the
// day's patients in hospital, discharges, transfers and deaths up to now.
class DayMovementsReport : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelHospitalizadosAlta"); }
    QString title() const override
    {
        return QStringLiteral("Relatório de Hospitalizados, Altas, Transferências e Óbitos do Dia");
    }
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;
};

} // namespace corvalis
