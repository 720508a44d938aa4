/*
 * Opens the generic register form on the physician definition, CadastroDefinicoes::physicians(),
 * which holds its fields and checks.
 */
#include "TfrmCadMedicos.h"

#include "definitions/CadastroDefinicoes.h"

namespace corvalis {

TfrmCadMedicos::TfrmCadMedicos(Session &session, QWidget *parent)
    : TfrmModeloCadastro(session, CadastroDefinicoes::physicians(), parent)
{
    setObjectName(QStringLiteral("frmCadMedicos"));
}

} // namespace corvalis
