/*
 * Declares the screen for rooms interdicted in a period, built on the report-model screen with the
 * usual session and arguments.
 */
#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// Rooms interdicted in a period.
class TfrmRelQuartosInterditadosPeriodo : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelQuartosInterditadosPeriodo(Session &session, QWidget *parent = nullptr,
                                               const QVariantMap &arguments = {});
};

} // namespace corvalis
