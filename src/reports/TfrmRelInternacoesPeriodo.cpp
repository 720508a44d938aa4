/*
 * Admissions-in-period screen on PeriodSelectionScreen with the standard dimensions. Only the
 * radio caption of each dimension is customised.
 */
#include "TfrmRelInternacoesPeriodo.h"

#include "AdmissionsInPeriodReport.h"
#include "PeriodSelections.h"

namespace corvalis {

TfrmRelInternacoesPeriodo::TfrmRelInternacoesPeriodo(Session &session, QWidget *parent, const QVariantMap &)
    : PeriodSelectionScreen(
        session, std::make_unique<AdmissionsInPeriodReport>(), PeriodSelections::standard(),
        [] {
            Layout layout;
            // A dimension captioned "Convênios" gets the caption " Filtro de convênios: ".
            layout.radioCaption
                = [](const PeriodDimension &d) { return QStringLiteral(" Filtro de %1: ").arg(d.caption.toLower()); };
            return layout;
        }(),
        parent)
{ }

} // namespace corvalis
