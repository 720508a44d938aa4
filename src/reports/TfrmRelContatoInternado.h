#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// Contacts of the patients admitted in a period.
class TfrmRelContatoInternado : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelContatoInternado(Session &session, QWidget *parent = nullptr, const QVariantMap &arguments = {});
};

} // namespace corvalis
