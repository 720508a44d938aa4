#pragma once

#include "ReportType.h"

namespace corvalis {

// "Ocupação de Leitos": the patients in hospital today by room and bed,
// for the information desk to answer families, with a blank observation
// column and the person responsible (the connected user).
class BedOccupancyReport : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelOcupacaoLeitosInformacaoFamiliar"); }
    QString title() const override { return QStringLiteral("Ocupação de Leitos"); }
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;
};

} // namespace corvalis
