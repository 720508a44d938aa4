/*
 * Opens the generic register form on the room-item definition, whose fields, checks and search
 * list come from CadastroDefinicoes::roomItems().
 */
#include "TfrmCadItemQuarto.h"

#include "definitions/CadastroDefinicoes.h"

namespace corvalis {

TfrmCadItemQuarto::TfrmCadItemQuarto(Session &session, QWidget *parent)
    : TfrmModeloCadastro(session, CadastroDefinicoes::roomItems(), parent)
{
    setObjectName(QStringLiteral("frmCadItemQuarto"));
}

} // namespace corvalis
