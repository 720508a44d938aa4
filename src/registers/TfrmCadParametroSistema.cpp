/*
 * Opens the generic register form on the restriction definition,
 * CadastroDefinicoes::restrictions(), whose write rule admits only super users.
 */
#include "TfrmCadParametroSistema.h"

#include "definitions/CadastroDefinicoes.h"

namespace corvalis {

TfrmCadParametroSistema::TfrmCadParametroSistema(Session &session, QWidget *parent)
    : TfrmModeloCadastro(session, CadastroDefinicoes::restrictions(), parent)
{
    setObjectName(QStringLiteral("frmCadParametroSistema"));
}

} // namespace corvalis
