#pragma once

#include "ReportType.h"

namespace corvalis {

// "Pedido de Consulta": a blank consultation request under the hospital
// header, filled by hand: from and to which clinic, the patient, room and
// bed, the reason, the consultant's answer and both signatures.
class ConsultationRequestForm : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelPedidodeConsulta"); }
    QString title() const override { return QStringLiteral("Pedido de Consulta"); }
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;
};

} // namespace corvalis
