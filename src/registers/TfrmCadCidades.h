#pragma once

#include "ui/register/TfrmModeloCadastro.h"

namespace corvalis {

// Cities, by state, with their IBGE code.
class TfrmCadCidades : public TfrmModeloCadastro
{
    Q_OBJECT
public:
    explicit TfrmCadCidades(Session &session, QWidget *parent = nullptr);
};

} // namespace corvalis
