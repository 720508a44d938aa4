#pragma once

#include "ui/register/TfrmModeloCadastro.h"

namespace corvalis {

// Beds, named by their room and their own number; a bed in use cannot be deactivated.
class TfrmCadLeito : public TfrmModeloCadastro
{
    Q_OBJECT
public:
    explicit TfrmCadLeito(Session &session, QWidget *parent = nullptr);
};

} // namespace corvalis
