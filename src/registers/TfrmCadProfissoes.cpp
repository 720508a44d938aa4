/*
 * Opens the generic register form on the profession definition, a plain code, name and active-flag
 * register.
 */
#include "TfrmCadProfissoes.h"

#include "definitions/CadastroDefinicoes.h"

namespace corvalis {

TfrmCadProfissoes::TfrmCadProfissoes(Session &session, QWidget *parent)
    : TfrmModeloCadastro(session, CadastroDefinicoes::professions(), parent)
{
    setObjectName(QStringLiteral("frmCadProfissoes"));
}

} // namespace corvalis
