/*
 * Runs a named print operation. It asks ReportCatalog for the report type, generates it for the
 * admission on a stack-held TfrmModeloRelatorioImpressos, and rethrows report errors or refusals
 * as FormPrintingFailed.
 */
#include "ReportFormPrinter.h"

#include "ReportCatalog.h"
#include "ReportError.h"
#include "ReportRefusal.h"
#include "ReportType.h"
#include "TfrmModeloRelatorioImpressos.h"

namespace corvalis {

ReportFormPrinter::ReportFormPrinter(Session &session)
    : m_session(session)
{ }

void ReportFormPrinter::ExecutaImpresso(const QString &operacao, bool imprimir, int copias, int internacao)
{
    std::unique_ptr<ReportType> reportType = ReportCatalog::forOperation(operacao);
    // An operation with no report type returns without printing and without an error.
    if (!reportType)
        return;
    TfrmModeloRelatorioImpressos printout(m_session, std::move(reportType));
    try {
        printout.GeraRelatorio(internacao, imprimir, copias);
    } catch (const ReportError &error) {
        throw FormPrintingFailed(error.message());
    } catch (const ReportRefused &refused) {
        throw FormPrintingFailed(refused.refusal().message);
    }
}

} // namespace corvalis
