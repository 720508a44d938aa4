/*
 * Opens the generic register form on the admission-fee definition, with a per-insurer fee and its
 * value.
 */
#include "TfrmCadTaxasInternamento.h"

#include "definitions/CadastroDefinicoes.h"

namespace corvalis {

TfrmCadTaxasInternamento::TfrmCadTaxasInternamento(Session &session, QWidget *parent)
    : TfrmModeloCadastro(session, CadastroDefinicoes::admissionFees(), parent)
{
    setObjectName(QStringLiteral("frmCadTaxasInternamento"));
}

} // namespace corvalis
