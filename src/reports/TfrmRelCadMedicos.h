#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// The physicians' register, in summary or in detail.
class TfrmRelCadMedicos : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelCadMedicos(Session &session, QWidget *parent = nullptr, const QVariantMap &arguments = {});
};

} // namespace corvalis
