/*
 * Builds the screen for rooms interdicted in a period from the shared interdiction listing, set to
 * the room kind, with one period filter and defaults applied.
 */
#include "TfrmRelQuartosInterditadosPeriodo.h"

#include "InterdictionListingReport.h"

namespace corvalis {

TfrmRelQuartosInterditadosPeriodo::TfrmRelQuartosInterditadosPeriodo(Session &session, QWidget *parent,
                                                                     const QVariantMap &)
    : TfrmModeloRelatorio(session, std::make_unique<InterdictionListingReport>(InterdictionListingReport::Kind::Room),
                          parent)
{
    addPeriod();
    applyDefaults();
}

} // namespace corvalis
