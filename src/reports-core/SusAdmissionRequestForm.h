#pragma once

#include "ReportType.h"

namespace corvalis {

// The SUS request for authorisation of a hospital admission ("Laudo para
// Solicitação de Autorização de Internamento Hospitalar"), its boxes
// numbered as on the official form; the establishment, patient and
// requesting physician filled in (the physician left blank when
// FL_SUPRIMIR_MEDICO_LAUDO_SUS is "T"). Values: CD_INTERNAMENTO.
class SusAdmissionRequestForm : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelLaudoSus"); }
    QString title() const override
    {
        return QStringLiteral("Laudo para Solicitação de Autorização de Internamento Hospitalar");
    }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;

    // The patient's columns both SUS forms read, missing registers printed
    // "NÃO INFORMADO" (the whole form is never left empty for them).
    static QString patientStatement();
};

} // namespace corvalis
