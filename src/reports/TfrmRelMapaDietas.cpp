/*
 * Opens the diet map screen and runs it at once, with the print flag and copy count taken from the
 * opening arguments.
 */
#include "TfrmRelMapaDietas.h"

#include "DietMapReport.h"
#include "ReportScreenArguments.h"

namespace corvalis {

TfrmRelMapaDietas::TfrmRelMapaDietas(Session &session, QWidget *parent, const QVariantMap &arguments)
    : TfrmModeloRelatorio(session, std::make_unique<DietMapReport>(), parent)
{
    const ReportScreenArguments a = ReportScreenArguments::from(arguments);
    runOnOpen(a.print, a.copies);
}

} // namespace corvalis
