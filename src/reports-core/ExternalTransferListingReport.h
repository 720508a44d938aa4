#pragma once

#include "ReportType.h"

namespace corvalis {

// "Listagem de Transferência Externa no Período": discharges to another
// institution in a period, with the receiving entity and its city.
// Values: DT_INICIAL (yesterday), DT_FINAL (today), ORDEM (0 "CLIENTE",
// 1 "DATA DE INTERNAÇÃO", 2 "DATA DE ALTA", 3 "TIPO DA ALTA", 4 "ENTIDADE",
// 5 "CIDADE").
class ExternalTransferListingReport : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelListagemTransfExterna"); }
    QString title() const override { return QStringLiteral("Listagem de Transferência Externa no Período"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    std::optional<ReportRefusal> validate(const ReportValues &values, const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;

    static const QStringList Orderings;
};

} // namespace corvalis
