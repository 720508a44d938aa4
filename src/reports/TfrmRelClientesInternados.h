#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// In-patients of the day; runs itself: previews and closes.
class TfrmRelClientesInternados : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelClientesInternados(Session &session, QWidget *parent = nullptr, const QVariantMap &arguments = {});
};

} // namespace corvalis
