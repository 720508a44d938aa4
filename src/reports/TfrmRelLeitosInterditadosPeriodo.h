#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// Beds interdicted in a period.
class TfrmRelLeitosInterditadosPeriodo : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelLeitosInterditadosPeriodo(Session &session, QWidget *parent = nullptr,
                                              const QVariantMap &arguments = {});
};

} // namespace corvalis
