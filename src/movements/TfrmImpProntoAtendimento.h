#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// The attendance printouts: the emergency-care attendance form, printed
// after a transfer with "Gerar impresso" ticked, and the exam request form
// of an admitted patient (external-attendance kind 11). Hidden: its opener
// makes it, calls ImprimeProntoAtendimento and frees it.
class TfrmImpProntoAtendimento : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    // The external-attendance kind of an inpatient's exam request form.
    static constexpr int TipoSolicitacaoExames = 11;

    // The form of the kind: the exam request form for kind 11, otherwise the
    // emergency-care attendance form.
    explicit TfrmImpProntoAtendimento(Session &session, QWidget *parent = nullptr, int tipo = 0);

    // Makes the form of the attendance and prints it (or previews it).
    void ImprimeProntoAtendimento(int atendimento, bool imprimir);

    // Makes the form of the kind for the attendance (for kind 11, the
    // admission), prints or previews it and frees it. The insurer is the
    // attendance's own, read with it.
    static void ImprimeProntoAtendimento(Session &session, QWidget *owner, int atendimento, int tipo, int convenio,
                                         bool imprimir);

    ReportValues values() const override;

private:
    int m_atendimento = 0;
};

} // namespace corvalis
