#pragma once

#include "ReportType.h"

namespace corvalis {

// "Mapa de Dietas - Censo Diário": every bed in use now (not inactive), by
// room and bed, with blank columns the nursing staff fills by hand:
// patient, insurer and diet, and a blank date line.
class DietMapReport : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelMapaDietas"); }
    QString title() const override { return QStringLiteral("Mapa de Dietas - Censo Diário"); }
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;
};

} // namespace corvalis
