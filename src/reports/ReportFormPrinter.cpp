#include "ReportFormPrinter.h"

#include "ReportCatalog.h"
#include "ReportSpec.h"
#include "TfrmModeloRelatorioImpressos.h"

namespace corvalis {

ReportFormPrinter::ReportFormPrinter(Session &session)
    : m_session(session)
{ }

void ReportFormPrinter::ExecutaImpresso(const QString &operacao, bool imprimir, int copias, int internacao)
{
    std::unique_ptr<ReportSpec> spec = ReportCatalog::forOperation(operacao);
    if (!spec)
        return;
    TfrmModeloRelatorioImpressos printout(m_session, std::move(spec));
    printout.GeraRelatorio(internacao, imprimir, copias);
}

} // namespace corvalis
