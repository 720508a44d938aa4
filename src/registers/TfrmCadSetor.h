#pragma once

#include "ui/register/TfrmModeloCadastro.h"

namespace corvalis {

// Sectors, and whether they receive admissions.
class TfrmCadSetor : public TfrmModeloCadastro
{
    Q_OBJECT
public:
    explicit TfrmCadSetor(Session &session, QWidget *parent = nullptr);
};

} // namespace corvalis
