/*
 * Builds the SUS procedure-change screen by giving the printed-forms base screen a
 * SusProcedureChangeForm.
 */
#include "TfrmRelMudancaProcedimentoSus.h"

#include "SusProcedureChangeForm.h"

namespace corvalis {

TfrmRelMudancaProcedimentoSus::TfrmRelMudancaProcedimentoSus(Session &session, QWidget *parent)
    : TfrmModeloRelatorioImpressos(session, std::make_unique<SusProcedureChangeForm>(), parent)
{ }

} // namespace corvalis
