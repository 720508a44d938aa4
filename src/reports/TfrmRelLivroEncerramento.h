#pragma once

#include "AdmissionBookScreen.h"

namespace corvalis {

// The yearly book of in-patients over the admission tables.
class TfrmRelLivroEncerramento : public AdmissionBookScreen
{
    Q_OBJECT
public:
    explicit TfrmRelLivroEncerramento(Session &session, QWidget *parent = nullptr, const QVariantMap & = {})
        : AdmissionBookScreen(session, AdmissionBookReport::Kind::Current, parent)
    { }
};

} // namespace corvalis
