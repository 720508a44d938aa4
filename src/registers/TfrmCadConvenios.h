#pragma once

#include "types/QxTypes.h"
#include "ui/register/TfrmModeloCadastro.h"

class QLabel;

namespace corvalis {

// Insurers. The flags edited here are the rules an admission reads back as
// TConvenioInfo: whether the card number and the authorization guide are
// required, and whether the insurer is private (every type but SUS, "1").
class TfrmCadConvenios : public TfrmModeloCadastro
{
    Q_OBJECT
public:
    explicit TfrmCadConvenios(Session &session, QWidget *parent = nullptr);

    // The rules as the fields on screen set them.
    TConvenioInfo insurerInfo() const;

protected:
    void recordLoaded() override;
    void newRecordPrepared() override;

private:
    void showRules();

    QLabel *m_regras = nullptr;
};

} // namespace corvalis
