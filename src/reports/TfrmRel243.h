#pragma once

#include "TfrmModeloRelatorioImpressos.h"

namespace corvalis {

// Form 243: the infection surveillance sheet of an admission.
//     TfrmRel243 form(session);
//     form.GeraRelatorio(internacao, imprimir, copias);
class TfrmRel243 : public TfrmModeloRelatorioImpressos
{
    Q_OBJECT
public:
    explicit TfrmRel243(Session &session, QWidget *parent = nullptr);
};

} // namespace corvalis
