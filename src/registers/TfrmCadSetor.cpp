/*
 * Opens the generic register form on the sector definition, which adds the receives-admissions
 * flag.
 */
#include "TfrmCadSetor.h"

#include "definitions/CadastroDefinicoes.h"

namespace corvalis {

TfrmCadSetor::TfrmCadSetor(Session &session, QWidget *parent)
    : TfrmModeloCadastro(session, CadastroDefinicoes::sectors(), parent)
{
    setObjectName(QStringLiteral("frmCadSetor"));
}

} // namespace corvalis
