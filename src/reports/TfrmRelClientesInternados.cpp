/*
 * In-patients-today screen with no filters. It reads the print flag and copy count from the
 * opening arguments and passes them to runOnOpen.
 */
#include "TfrmRelClientesInternados.h"

#include "InpatientsTodayReport.h"
#include "ReportScreenArguments.h"

namespace corvalis {

TfrmRelClientesInternados::TfrmRelClientesInternados(Session &session, QWidget *parent, const QVariantMap &arguments)
    : TfrmModeloRelatorio(session, std::make_unique<InpatientsTodayReport>(), parent)
{
    const ReportScreenArguments a = ReportScreenArguments::from(arguments);
    runOnOpen(a.print, a.copies);
}

} // namespace corvalis
