#pragma once

#include "FormPrinter.h"

namespace corvalis {

class Session;

// The printer of the admission core's print operations: "ImprimeN" makes
// form N, "ImprimeLaudoSUS", "ImprimeMudancaProcedimentoSUS" and
// "ImprimeLaudoMedicoAIH" the SUS forms; each printout is created, generated
// for the admission (printed with its copies, or previewed) and freed, also
// when it fails, whose error then reaches the caller as FormPrintingFailed.
// A name without
// printout ("Imprime01" to "Imprime03" among them) does nothing.
class ReportFormPrinter : public FormPrinter
{
public:
    explicit ReportFormPrinter(Session &session);

    void ExecutaImpresso(const QString &operacao, bool imprimir, int copias, int internacao) override;

private:
    Session &m_session;
};

} // namespace corvalis
