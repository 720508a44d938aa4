#pragma once

#include "AdmissionBookScreen.h"

namespace corvalis {

// The yearly book of in-patients over the tables of the previous system.
class TfrmRelAntLivroInternamentos : public AdmissionBookScreen
{
    Q_OBJECT
public:
    explicit TfrmRelAntLivroInternamentos(Session &session, QWidget *parent = nullptr, const QVariantMap & = {})
        : AdmissionBookScreen(session, AdmissionBookReport::Kind::Old, parent)
    { }
};

} // namespace corvalis
