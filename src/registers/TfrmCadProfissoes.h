#pragma once

#include "ui/register/TfrmModeloCadastro.h"

namespace corvalis {

// Professions: code, name and the active flag.
class TfrmCadProfissoes : public TfrmModeloCadastro
{
    Q_OBJECT
public:
    explicit TfrmCadProfissoes(Session &session, QWidget *parent = nullptr);
};

} // namespace corvalis
