#pragma once

#include "ReportType.h"

namespace corvalis {

// The SUS request for a change of procedure and special procedures ("LAUDO
// PARA SOLICITAÇÃO / AUTORIZAÇÃO DE MUDANÇA DE PROCEDIMENTO E
// PROCEDIMENTO(S) ESPECIAL(AIS)"): establishment and patient boxes filled,
// the sex ticked (female for "FEMININO", male otherwise), the CPF document
// ticked with the physician's CPF. Values: CD_INTERNAMENTO.
class SusProcedureChangeForm : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelMudancaProcedimentoSus"); }
    QString title() const override
    {
        return QStringLiteral("LAUDO PARA SOLICITAÇÃO / AUTORIZAÇÃO DE MUDANÇA DE PROCEDIMENTO E PROCEDIMENTO(S) "
                              "ESPECIAL(AIS)");
    }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;
};

} // namespace corvalis
