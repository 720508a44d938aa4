#pragma once

#include "ui/register/TfrmModeloCadastro.h"

namespace corvalis {

// The hospital's own record (EMPRESA, code 1): the three header lines that
// every report prints, and the data they are made from.
class TfrmCadHospital : public TfrmModeloCadastro
{
    Q_OBJECT
public:
    explicit TfrmCadHospital(Session &session, QWidget *parent = nullptr);

    // Fills the three header lines from the company's data.
    void buildHeader();
};

} // namespace corvalis
