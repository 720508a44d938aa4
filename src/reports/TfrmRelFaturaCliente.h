#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// An admission's consumption of materials and drugs, fees and daily rates.
class TfrmRelFaturaCliente : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelFaturaCliente(Session &session, QWidget *parent = nullptr, const QVariantMap &arguments = {});
};

} // namespace corvalis
