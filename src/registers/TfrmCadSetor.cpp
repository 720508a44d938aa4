#include "TfrmCadSetor.h"

#include "definitions/CadastroDefinicoes.h"

namespace corvalis {

TfrmCadSetor::TfrmCadSetor(Session &session, QWidget *parent)
    : TfrmModeloCadastro(session, CadastroDefinicoes::setores(), parent)
{
    setObjectName(QStringLiteral("frmCadSetor"));
}

} // namespace corvalis
