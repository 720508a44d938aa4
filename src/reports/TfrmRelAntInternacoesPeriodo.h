#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// Admissions of the previous system, of all time or of a period.
class TfrmRelAntInternacoesPeriodo : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelAntInternacoesPeriodo(Session &session, QWidget *parent = nullptr,
                                          const QVariantMap &arguments = {});
};

} // namespace corvalis
