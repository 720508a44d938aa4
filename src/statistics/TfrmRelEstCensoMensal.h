#pragma once

#include "CensusScreen.h"

namespace corvalis {

// The hospital census of one past month (the previous one by default).
class TfrmRelEstCensoMensal : public CensusScreen
{
    Q_OBJECT
public:
    explicit TfrmRelEstCensoMensal(Session &session, QWidget *parent = nullptr, const QVariantMap & = {})
        : CensusScreen(session, CensusReport::Kind::Monthly, parent)
    { }
};

} // namespace corvalis
