#pragma once

#include "TfrmModeloRelatorioImpressos.h"

namespace corvalis {

// The medical report for issuing an AIH.
//     TfrmRelLaudoMedEmissaoAIH form(session);
//     form.GeraRelatorio(internacao, imprimir, copias);
class TfrmRelLaudoMedEmissaoAIH : public TfrmModeloRelatorioImpressos
{
    Q_OBJECT
public:
    explicit TfrmRelLaudoMedEmissaoAIH(Session &session, QWidget *parent = nullptr);
};

} // namespace corvalis
