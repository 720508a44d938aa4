/*
 * Declares the admission-type register form, built on the generic TfrmModeloCadastro register.
 */
#pragma once

#include "ui/register/TfrmModeloCadastro.h"

namespace corvalis {

// Admission types.
class TfrmCadTipoInternamento : public TfrmModeloCadastro
{
    Q_OBJECT
public:
    explicit TfrmCadTipoInternamento(Session &session, QWidget *parent = nullptr);
};

} // namespace corvalis
