#pragma once

#include "ui/TfrmModeloMdiChild.h"

namespace corvalis {

// "Informações gerais": the connection and this workstation, read once when
// the screen opens.
class TfrmInformacoesGerais : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    TfrmInformacoesGerais(Session &session, QWidget *parent = nullptr);
};

} // namespace corvalis
