#pragma once

#include "TfrmModeloRelatorioImpressos.h"

namespace corvalis {

// The newborn screening sheet of an admission's births (the births screen previews it).
//     TfrmImpTriagemNeoNatal form(session);
//     form.GeraRelatorio(internacao, imprimir, copias);
class TfrmImpTriagemNeoNatal : public TfrmModeloRelatorioImpressos
{
    Q_OBJECT
public:
    explicit TfrmImpTriagemNeoNatal(Session &session, QWidget *parent = nullptr);
};

} // namespace corvalis
