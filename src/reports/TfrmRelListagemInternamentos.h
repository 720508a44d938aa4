#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// Admissions of a period, optionally of chosen insurers.
class TfrmRelListagemInternamentos : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelListagemInternamentos(Session &session, QWidget *parent = nullptr,
                                          const QVariantMap &arguments = {});
};

} // namespace corvalis
