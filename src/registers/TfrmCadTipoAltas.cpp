/*
 * Opens the generic register form on the discharge-type definition, which refuses to delete system
 * discharge codes.
 */
#include "TfrmCadTipoAltas.h"

#include "definitions/CadastroDefinicoes.h"

namespace corvalis {

TfrmCadTipoAltas::TfrmCadTipoAltas(Session &session, QWidget *parent)
    : TfrmModeloCadastro(session, CadastroDefinicoes::dischargeTypes(), parent)
{
    setObjectName(QStringLiteral("frmCadTipoAltas"));
}

} // namespace corvalis
