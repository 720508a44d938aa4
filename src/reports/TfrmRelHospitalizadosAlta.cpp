/*
 * Day-movements screen with no filters. The print flag and copy count come from the opening
 * arguments and go to runOnOpen.
 */
#include "TfrmRelHospitalizadosAlta.h"

#include "DayMovementsReport.h"
#include "ReportScreenArguments.h"

namespace corvalis {

TfrmRelHospitalizadosAlta::TfrmRelHospitalizadosAlta(Session &session, QWidget *parent, const QVariantMap &arguments)
    : TfrmModeloRelatorio(session, std::make_unique<DayMovementsReport>(), parent)
{
    const ReportScreenArguments a = ReportScreenArguments::from(arguments);
    runOnOpen(a.print, a.copies);
}

} // namespace corvalis
