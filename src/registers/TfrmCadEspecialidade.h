/*
 * Declares the specialty register window, built on the generic register base alone.
 */
#pragma once

#include "ui/register/TfrmModeloCadastro.h"

namespace corvalis {

// Medical specialties.
class TfrmCadEspecialidade : public TfrmModeloCadastro
{
    Q_OBJECT
public:
    explicit TfrmCadEspecialidade(Session &session, QWidget *parent = nullptr);
};

} // namespace corvalis
