/*
 * Builds the screen for beds interdicted in a period from the shared interdiction listing, set to
 * the bed kind, with one period filter.
 */
#include "TfrmRelLeitosInterditadosPeriodo.h"

#include "InterdictionListingReport.h"

namespace corvalis {

TfrmRelLeitosInterditadosPeriodo::TfrmRelLeitosInterditadosPeriodo(Session &session, QWidget *parent,
                                                                   const QVariantMap &)
    : TfrmModeloRelatorio(session, std::make_unique<InterdictionListingReport>(InterdictionListingReport::Kind::Bed),
                          parent)
{
    addPeriod();
    // Comes last, once the period filter exists.
    applyDefaults();
}

} // namespace corvalis
