#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// Medical-record listing: all numbers or a range, and the ordering.
class TfrmRelListagemProntuarios : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelListagemProntuarios(Session &session, QWidget *parent = nullptr, const QVariantMap &arguments = {});
};

} // namespace corvalis
