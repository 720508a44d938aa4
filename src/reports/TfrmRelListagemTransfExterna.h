#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// Discharges to other institutions in a period, in the chosen order.
class TfrmRelListagemTransfExterna : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelListagemTransfExterna(Session &session, QWidget *parent = nullptr,
                                          const QVariantMap &arguments = {});
};

} // namespace corvalis
