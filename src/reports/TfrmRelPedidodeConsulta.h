#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// A blank consultation request; prints at once (or previews).
class TfrmRelPedidodeConsulta : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelPedidodeConsulta(Session &session, QWidget *parent = nullptr, const QVariantMap &arguments = {});
};

} // namespace corvalis
