#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// The infection-control records exported per competence and insurer.
class TfrmRelEstEmissaoCIH : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelEstEmissaoCIH(Session &session, QWidget *parent = nullptr, const QVariantMap &arguments = {});
};

} // namespace corvalis
