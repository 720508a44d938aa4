/*
 * Builds the screen for sectors interdicted in a period from the shared interdiction listing, set
 * to the sector kind, with one period filter and defaults applied.
 */
#include "TfrmRelSetoresInterditadosPeriodo.h"

#include "InterdictionListingReport.h"

namespace corvalis {

TfrmRelSetoresInterditadosPeriodo::TfrmRelSetoresInterditadosPeriodo(Session &session, QWidget *parent,
                                                                     const QVariantMap &)
    : TfrmModeloRelatorio(session, std::make_unique<InterdictionListingReport>(InterdictionListingReport::Kind::Sector),
                          parent)
{
    addPeriod();
    applyDefaults();
}

} // namespace corvalis
