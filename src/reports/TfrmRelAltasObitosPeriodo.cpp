/*
 * Discharges-in-period screen on PeriodSelectionScreen. It uses the report's own dimensions and a
 * layout that turns on cities with state and room descriptions.
 */
#include "TfrmRelAltasObitosPeriodo.h"

#include "DischargesInPeriodReport.h"
#include "PeriodSelections.h"

namespace corvalis {

TfrmRelAltasObitosPeriodo::TfrmRelAltasObitosPeriodo(Session &session, QWidget *parent, const QVariantMap &)
    : PeriodSelectionScreen(
        session, std::make_unique<DischargesInPeriodReport>(), DischargesInPeriodReport::dimensions(),
        [] {
            Layout layout;
            layout.citiesWithState = true;
            layout.roomDescriptions = true;
            return layout;
        }(),
        parent)
{ }

} // namespace corvalis
