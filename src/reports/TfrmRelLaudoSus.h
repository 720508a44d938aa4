#pragma once

#include "TfrmModeloRelatorioImpressos.h"

namespace corvalis {

// The SUS request for authorisation of an admission.
//     TfrmRelLaudoSus form(session);
//     form.GeraRelatorio(internacao, imprimir, copias);
class TfrmRelLaudoSus : public TfrmModeloRelatorioImpressos
{
    Q_OBJECT
public:
    explicit TfrmRelLaudoSus(Session &session, QWidget *parent = nullptr);
};

} // namespace corvalis
