/*
 * Opens the generic register form on the bed definition, CadastroDefinicoes::beds(), which holds
 * every field, check and search.
 */
#include "TfrmCadLeito.h"

#include "definitions/CadastroDefinicoes.h"

namespace corvalis {

TfrmCadLeito::TfrmCadLeito(Session &session, QWidget *parent)
    : TfrmModeloCadastro(session, CadastroDefinicoes::beds(), parent)
{
    setObjectName(QStringLiteral("frmCadLeito"));
}

} // namespace corvalis
