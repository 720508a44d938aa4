#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// The generated statistics of one month or one year.
class TfrmRelFilantropiaMensal : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelFilantropiaMensal(Session &session, QWidget *parent = nullptr, const QVariantMap &arguments = {});
};

} // namespace corvalis
