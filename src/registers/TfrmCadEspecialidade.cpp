/*
 * Opens the medical specialty register, with fields and behaviour taken from
 * CadastroDefinicoes::specialties().
 */
#include "TfrmCadEspecialidade.h"

#include "definitions/CadastroDefinicoes.h"

namespace corvalis {

TfrmCadEspecialidade::TfrmCadEspecialidade(Session &session, QWidget *parent)
    : TfrmModeloCadastro(session, CadastroDefinicoes::specialties(), parent)
{
    setObjectName(QStringLiteral("frmCadEspecialidade"));
}

} // namespace corvalis
