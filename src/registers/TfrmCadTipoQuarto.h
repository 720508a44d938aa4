/*
 * Declares the room-type register form, built on the generic TfrmModeloCadastro register.
 */
#pragma once

#include "ui/register/TfrmModeloCadastro.h"

namespace corvalis {

// Room (accommodation) types.
class TfrmCadTipoQuarto : public TfrmModeloCadastro
{
    Q_OBJECT
public:
    explicit TfrmCadTipoQuarto(Session &session, QWidget *parent = nullptr);
};

} // namespace corvalis
