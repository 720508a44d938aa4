#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// Births by insurer and physician, of a period or of all time.
class TfrmRelPartosCesareas : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelPartosCesareas(Session &session, QWidget *parent = nullptr, const QVariantMap &arguments = {});
};

} // namespace corvalis
