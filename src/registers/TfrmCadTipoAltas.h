#pragma once

#include "ui/register/TfrmModeloCadastro.h"

namespace corvalis {

// Discharge types; the ones the program acts on by code cannot be deleted.
class TfrmCadTipoAltas : public TfrmModeloCadastro
{
    Q_OBJECT
public:
    explicit TfrmCadTipoAltas(Session &session, QWidget *parent = nullptr);
};

} // namespace corvalis
