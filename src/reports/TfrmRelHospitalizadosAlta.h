#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// The day's patients, discharges, transfers and deaths; runs itself with the hourglass, previews and closes.
class TfrmRelHospitalizadosAlta : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelHospitalizadosAlta(Session &session, QWidget *parent = nullptr, const QVariantMap &arguments = {});
};

} // namespace corvalis
