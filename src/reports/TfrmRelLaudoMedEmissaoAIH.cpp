/*
 * Builds the AIH medical-report screen by giving the printed-forms base screen an
 * AihMedicalReportForm.
 */
#include "TfrmRelLaudoMedEmissaoAIH.h"

#include "AihMedicalReportForm.h"

namespace corvalis {

TfrmRelLaudoMedEmissaoAIH::TfrmRelLaudoMedEmissaoAIH(Session &session, QWidget *parent)
    : TfrmModeloRelatorioImpressos(session, std::make_unique<AihMedicalReportForm>(), parent)
{ }

} // namespace corvalis
