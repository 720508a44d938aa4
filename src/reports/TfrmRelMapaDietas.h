#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// The diet map of the beds in use; prints at once (or previews).
class TfrmRelMapaDietas : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelMapaDietas(Session &session, QWidget *parent = nullptr, const QVariantMap &arguments = {});
};

} // namespace corvalis
