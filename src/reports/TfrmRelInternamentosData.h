#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// Admissions of a period by day, optionally of chosen insurers.
class TfrmRelInternamentosData : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelInternamentosData(Session &session, QWidget *parent = nullptr, const QVariantMap &arguments = {});
};

} // namespace corvalis
