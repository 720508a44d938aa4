#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// Admissions of a year, month or day by age band.
class TfrmRelInternamentoClienteIdade : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelInternamentoClienteIdade(Session &session, QWidget *parent = nullptr,
                                             const QVariantMap &arguments = {});
};

} // namespace corvalis
