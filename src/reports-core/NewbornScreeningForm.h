#pragma once

#include "ReportType.h"

namespace corvalis {

// "Ficha Individual de Monitoramento da Triagem Neonatal": one block per
// newborn of the admission (its name, live-birth declaration, mother,
// address, telephones, birth moment) with the screening tests to fill in
// by hand, and the number of newborns. Values: CD_INTERNAMENTO.
class NewbornScreeningForm : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmImpTriagemNeoNatal"); }
    QString title() const override { return QStringLiteral("Ficha Individual de Monitoramento da Triagem Neonatal"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;
};

} // namespace corvalis
