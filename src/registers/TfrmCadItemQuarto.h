#pragma once

#include "ui/register/TfrmModeloCadastro.h"

namespace corvalis {

// Items a room can hold, with their value.
class TfrmCadItemQuarto : public TfrmModeloCadastro
{
    Q_OBJECT
public:
    explicit TfrmCadItemQuarto(Session &session, QWidget *parent = nullptr);
};

} // namespace corvalis
