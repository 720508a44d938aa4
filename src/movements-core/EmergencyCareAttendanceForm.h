#pragma once

#include "ReportType.h"

namespace corvalis {

// The attendance form of an admission moved to emergency care: the
// attendance's number and moment, the patient, insurer and card, physician,
// sector, attendance type and work accident. Values: COD_ID (the attendance).
class EmergencyCareAttendanceForm : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmImpProntoAtendimento"); }
    QString title() const override { return QStringLiteral("Ficha de Atendimento - Pronto Atendimento"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;
};

} // namespace corvalis
