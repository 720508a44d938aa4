#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// The information desk's duty list; runs itself: previews (or prints with copies) and closes.
class TfrmRelPlantaoHospitalar : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelPlantaoHospitalar(Session &session, QWidget *parent = nullptr, const QVariantMap &arguments = {});
};

} // namespace corvalis
