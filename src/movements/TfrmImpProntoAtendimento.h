#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// The emergency-care attendance form, printed after a transfer with
// "Gerar impresso" ticked. Hidden: its opener makes it, calls
// ImprimeProntoAtendimento and frees it.
class TfrmImpProntoAtendimento : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmImpProntoAtendimento(Session &session, QWidget *parent = nullptr);

    // Makes the form of the attendance and prints it (or previews it).
    void ImprimeProntoAtendimento(int atendimento, bool imprimir);

    ReportValues values() const override;

private:
    int m_atendimento = 0;
};

} // namespace corvalis
