#pragma once

#include "TfrmModeloRelatorioImpressos.h"

namespace corvalis {

// Form 173: the newborn's nursing evolution sheet of an admission.
//     TfrmRel173 form(session);
//     form.GeraRelatorio(internacao, imprimir, copias);
class TfrmRel173 : public TfrmModeloRelatorioImpressos
{
    Q_OBJECT
public:
    explicit TfrmRel173(Session &session, QWidget *parent = nullptr);
};

} // namespace corvalis
