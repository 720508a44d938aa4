#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

// Base of the forms printed for one admission. Hidden: its opener makes it,
// calls GeraRelatorio and frees it. The admission reaches the form's
// report as the value CD_INTERNAMENTO.
class TfrmModeloRelatorioImpressos : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    TfrmModeloRelatorioImpressos(Session &session, std::unique_ptr<ReportType> reportType, QWidget *parent = nullptr);

    // Makes the form of the admission and prints it with the copies, or
    // previews it. Errors reach the caller (a form set stops at the first).
    void GeraRelatorio(int internacao, bool imprimir, int copias);

    ReportValues values() const override;

private:
    int m_internacao = 0;
};

} // namespace corvalis
