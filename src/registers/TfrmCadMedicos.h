#pragma once

#include "ui/register/TfrmModeloCadastro.h"

namespace corvalis {

// Physicians: council and number (unique per council and state), CPF, CNS, whether they may be an admission's
// physician.
class TfrmCadMedicos : public TfrmModeloCadastro
{
    Q_OBJECT
public:
    explicit TfrmCadMedicos(Session &session, QWidget *parent = nullptr);
};

} // namespace corvalis
