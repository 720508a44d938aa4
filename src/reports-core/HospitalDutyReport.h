#pragma once

#include "ReportType.h"

namespace corvalis {

// "Plantão Hospitalar da Entidade": the day's movements for the information
// desk's announcements, by city, without the patients of the psychiatric
// specialty (FL_ESP_PSIQUIATRIA).
class HospitalDutyReport : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelPlantaoHospitalar"); }
    QString title() const override { return QStringLiteral("Plantão Hospitalar da Entidade"); }
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;
};

} // namespace corvalis
