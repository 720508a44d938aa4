#pragma once

#include "ui/register/TfrmModeloCadastro.h"

namespace corvalis {

// Admission fees of each insurer.
class TfrmCadTaxasInternamento : public TfrmModeloCadastro
{
    Q_OBJECT
public:
    explicit TfrmCadTaxasInternamento(Session &session, QWidget *parent = nullptr);
};

} // namespace corvalis
