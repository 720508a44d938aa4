/*
 * Builds the external-transfer listing screen: a period filter, then an ordering choice taken from
 * the report's Orderings list and bound to ORDEM.
 */
#include "TfrmRelListagemTransfExterna.h"

#include "ExternalTransferListingReport.h"
#include "ReportRadioGroup.h"

#include <QVBoxLayout>

namespace corvalis {

TfrmRelListagemTransfExterna::TfrmRelListagemTransfExterna(Session &session, QWidget *parent, const QVariantMap &)
    : TfrmModeloRelatorio(session, std::make_unique<ExternalTransferListingReport>(), parent)
{
    addPeriod();
    auto *order = new ReportRadioGroup(QStringLiteral("Ordenado por:"), ExternalTransferListingReport::Orderings, this);
    order->setObjectName(QStringLiteral("rgOrdenado"));
    filters()->addWidget(order);
    bindChoice(QStringLiteral("ORDEM"), order);
    // Comes last, after both filters are added and bound.
    applyDefaults();
}

} // namespace corvalis
