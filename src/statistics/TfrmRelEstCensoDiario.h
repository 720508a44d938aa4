#pragma once

#include "CensusScreen.h"

namespace corvalis {

// The hospital census of one past day (yesterday by default).
class TfrmRelEstCensoDiario : public CensusScreen
{
    Q_OBJECT
public:
    explicit TfrmRelEstCensoDiario(Session &session, QWidget *parent = nullptr, const QVariantMap & = {})
        : CensusScreen(session, CensusReport::Kind::Daily, parent)
    { }
};

} // namespace corvalis
