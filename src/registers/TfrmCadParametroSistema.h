#pragma once

#include "ui/register/TfrmModeloCadastro.h"

namespace corvalis {

// The catalogue of restrictions (permissions) of the suite's programs.
class TfrmCadParametroSistema : public TfrmModeloCadastro
{
    Q_OBJECT
public:
    explicit TfrmCadParametroSistema(Session &session, QWidget *parent = nullptr);
};

} // namespace corvalis
