#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// The workstations that use the system; super users only.
class TfrmRelMaquinas : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelMaquinas(Session &session, QWidget *parent = nullptr, const QVariantMap &arguments = {});
};

} // namespace corvalis
