/*
 * Opens the generic register form on the room-type definition, a plain code, name and active-flag
 * register.
 */
#include "TfrmCadTipoQuarto.h"

#include "definitions/CadastroDefinicoes.h"

namespace corvalis {

TfrmCadTipoQuarto::TfrmCadTipoQuarto(Session &session, QWidget *parent)
    : TfrmModeloCadastro(session, CadastroDefinicoes::roomTypes(), parent)
{
    setObjectName(QStringLiteral("frmCadTipoQuarto"));
}

} // namespace corvalis
