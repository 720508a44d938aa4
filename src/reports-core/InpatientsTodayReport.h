#pragma once

#include "ReportType.h"

namespace corvalis {

// "Relatório de Clientes Internados no Dia": who is in hospital today (no
// discharge, death or transfer today), by patient name. No values.
class InpatientsTodayReport : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelClientesInternados"); }
    QString title() const override { return QStringLiteral("Relatório de Clientes Internados no Dia"); }
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;
};

} // namespace corvalis
