#pragma once

#include "TfrmModeloRelatorioImpressos.h"

namespace corvalis {

// The SUS request for a change of procedure.
//     TfrmRelMudancaProcedimentoSus form(session);
//     form.GeraRelatorio(internacao, imprimir, copias);
class TfrmRelMudancaProcedimentoSus : public TfrmModeloRelatorioImpressos
{
    Q_OBJECT
public:
    explicit TfrmRelMudancaProcedimentoSus(Session &session, QWidget *parent = nullptr);
};

} // namespace corvalis
