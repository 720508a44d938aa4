#pragma once

#include "PeriodSelectionScreen.h"

namespace corvalis {

// Each admission of a period once, narrowed by the chosen records.
class TfrmRelTotalInternamentosPeriodo : public PeriodSelectionScreen
{
    Q_OBJECT
public:
    explicit TfrmRelTotalInternamentosPeriodo(Session &session, QWidget *parent = nullptr,
                                              const QVariantMap &arguments = {});
};

} // namespace corvalis
