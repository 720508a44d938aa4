#pragma once

#include "PeriodSelectionScreen.h"

namespace corvalis {

// The admissions of a period day by day, narrowed by the chosen records.
class TfrmRelInternacoesPeriodo : public PeriodSelectionScreen
{
    Q_OBJECT
public:
    explicit TfrmRelInternacoesPeriodo(Session &session, QWidget *parent = nullptr, const QVariantMap &arguments = {});
};

} // namespace corvalis
