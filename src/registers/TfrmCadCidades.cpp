/*
 * Opens the city register; its fields and behaviour all come from CadastroDefinicoes::cities().
 */
#include "TfrmCadCidades.h"

#include "definitions/CadastroDefinicoes.h"

namespace corvalis {

TfrmCadCidades::TfrmCadCidades(Session &session, QWidget *parent)
    : TfrmModeloCadastro(session, CadastroDefinicoes::cities(), parent)
{
    setObjectName(QStringLiteral("frmCadCidades"));
}

} // namespace corvalis
