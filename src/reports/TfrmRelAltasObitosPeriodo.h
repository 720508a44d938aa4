#pragma once

#include "PeriodSelectionScreen.h"

namespace corvalis {

// The discharges, deaths and transfers of a period, narrowed by the chosen records.
class TfrmRelAltasObitosPeriodo : public PeriodSelectionScreen
{
    Q_OBJECT
public:
    explicit TfrmRelAltasObitosPeriodo(Session &session, QWidget *parent = nullptr, const QVariantMap &arguments = {});
};

} // namespace corvalis
