/*
 * A hidden report screen whose values carry the admission as CD_INTERNAMENTO, and whose
 * GeraRelatorio checks and generates without dialogs.
 */
#include "TfrmModeloRelatorioImpressos.h"

#include "ReportType.h"

namespace corvalis {

TfrmModeloRelatorioImpressos::TfrmModeloRelatorioImpressos(Session &session, std::unique_ptr<ReportType> reportType,
                                                           QWidget *parent)
    : TfrmModeloRelatorio(session, std::move(reportType), parent)
{
    setAttribute(Qt::WA_DontShowOnScreen);
}

ReportValues TfrmModeloRelatorioImpressos::values() const
{
    ReportValues v = TfrmModeloRelatorio::values();
    // Set after the bound values, so it overrides any field of the same name; admission 1234 gives
    // "1234".
    v.set(QStringLiteral("CD_INTERNAMENTO"), QString::number(m_internacao));
    return v;
}

void TfrmModeloRelatorioImpressos::GeraRelatorio(int internacao, bool imprimir, int copias)
{
    m_internacao = internacao;
    // There is no beforeValidate and no refusal dialog: a refusal is thrown as ReportRefused for
    // the caller to handle.
    if (const std::optional<ReportRefusal> refusal = reportType().validate(values(), reportContext()))
        throw ReportRefused(*refusal);
    generate(imprimir, std::max(1, copias));
}

} // namespace corvalis
