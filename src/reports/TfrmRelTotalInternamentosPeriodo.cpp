/*
 * Builds the admission-total screen on the period selection screen with the standard selections. A
 * layout built in place renames the radio captions and the physicians tab.
 */
#include "TfrmRelTotalInternamentosPeriodo.h"

#include "PeriodAdmissionsTotalReport.h"
#include "PeriodSelections.h"

namespace corvalis {

TfrmRelTotalInternamentosPeriodo::TfrmRelTotalInternamentosPeriodo(Session &session, QWidget *parent,
                                                                   const QVariantMap &)
    : PeriodSelectionScreen(
        session, std::make_unique<PeriodAdmissionsTotalReport>(), PeriodSelections::standard(),
        [] {
            Layout layout;
            // Each radio caption is built from its dimension caption in lower case: a dimension
            // captioned "Convênio" gets "Filtro de convênio".
            layout.radioCaption
                = [](const PeriodDimension &d) { return QStringLiteral("Filtro de %1").arg(d.caption.toLower()); };
            layout.physiciansTab = QStringLiteral("Médico");
            return layout;
        }(),
        parent)
{ }

} // namespace corvalis
