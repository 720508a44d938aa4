#pragma once

#include "ReportType.h"

namespace corvalis {

// Form 173, "EVOLUÇÃO DA ENFERMAGEM DO RECÉM NASCIDO": the newborn's nursing
// evolution sheet of an admission: the mother's and the admission's data,
// then the grid the nurses write in. The bar code only when the hospital
// asks for it (ENABLE_CODEBAR). Values: CD_INTERNAMENTO.
class NewbornNursingForm : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRel173"); }
    QString title() const override { return QStringLiteral("EVOLUÇÃO DA ENFERMAGEM DO RECÉM NASCIDO"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;
};

} // namespace corvalis
