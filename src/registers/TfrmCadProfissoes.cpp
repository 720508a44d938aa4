#include "TfrmCadProfissoes.h"

#include "definitions/CadastroDefinicoes.h"

namespace corvalis {

TfrmCadProfissoes::TfrmCadProfissoes(Session &session, QWidget *parent)
    : TfrmModeloCadastro(session, CadastroDefinicoes::profissoes(), parent)
{
    setObjectName(QStringLiteral("frmCadProfissoes"));
}

} // namespace corvalis
