/*
 * Declares the screen for sectors interdicted in a period, built on the report-model screen with
 * the usual session and arguments.
 */
#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// Sectors interdicted in a period.
class TfrmRelSetoresInterditadosPeriodo : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelSetoresInterditadosPeriodo(Session &session, QWidget *parent = nullptr,
                                               const QVariantMap &arguments = {});
};

} // namespace corvalis
