#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// The bed occupancy list of the day; runs itself: previews, then prints.
class TfrmRelOcupacaoLeitosInformacaoFamiliar : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelOcupacaoLeitosInformacaoFamiliar(Session &session, QWidget *parent = nullptr,
                                                     const QVariantMap &arguments = {});
};

} // namespace corvalis
