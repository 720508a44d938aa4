/*
 * Opens the blank consultation-request screen and runs it at once, with the print flag and copy
 * count taken from the opening arguments.
 */
#include "TfrmRelPedidodeConsulta.h"

#include "ConsultationRequestForm.h"
#include "ReportScreenArguments.h"

namespace corvalis {

TfrmRelPedidodeConsulta::TfrmRelPedidodeConsulta(Session &session, QWidget *parent, const QVariantMap &arguments)
    : TfrmModeloRelatorio(session, std::make_unique<ConsultationRequestForm>(), parent)
{
    const ReportScreenArguments a = ReportScreenArguments::from(arguments);
    runOnOpen(a.print, a.copies);
}

} // namespace corvalis
