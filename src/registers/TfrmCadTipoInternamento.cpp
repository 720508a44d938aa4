/*
 * Opens the generic register form on the admission-type definition, a plain code, name and
 * active-flag register.
 */
#include "TfrmCadTipoInternamento.h"

#include "definitions/CadastroDefinicoes.h"

namespace corvalis {

TfrmCadTipoInternamento::TfrmCadTipoInternamento(Session &session, QWidget *parent)
    : TfrmModeloCadastro(session, CadastroDefinicoes::admissionTypes(), parent)
{
    setObjectName(QStringLiteral("frmCadTipoInternamento"));
}

} // namespace corvalis
