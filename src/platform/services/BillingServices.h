#pragma once

#include <QDateTime>
#include <QString>

namespace corvalis {

class Connection;

// What the billing, stock and infection-control modules tell the admissions
// desk, and the admission's billing bulletin the discharge writes into.
//
// IS_FATURADO of an admission (INT_INTERNAMENTOS) or of an emergency-care
// attendance (ALMAVERDE_ENTIQUETAS): "Z" as created, "F" open for billing,
// "G" billing generated, "T" billed. From "G" on the billing side owns it.
class BillingServices
{
public:
    explicit BillingServices(Connection &connection);

    // False once the attendance's billing was generated: kind "I" an
    // admission, "P" an emergency-care attendance. Unknown codes answer true.
    bool gloPossoAlterarAtendimento(int codigo, const QString &tipo);
    // Drugs or materials charged to the admission (stock movements).
    bool IntExisteConsumoInternamento(int cdInternamento);
    // Fee lines charged to the admission.
    bool IntExisteTaxaInternamento(int cdInternamento);

    // The attendance's billing bulletin, or 0 when it has none.
    int FatGetCodBoletimFaturamento(int codigo, const QString &tipo);
    // Makes the bulletin (competence "mmyyyy") and answers its code; when
    // another workstation made it meanwhile, answers that one.
    int FatNovoBoletim(int codigo, int cdConvenio, const QString &tipo, const QString &competencia,
                       const QDateTime &data);
    // The bulletin, made when missing.
    int boletim(int codigo, int cdConvenio, const QString &tipo, const QDateTime &data);

    // The infection-control record of a discharged admission (not SUS), with
    // its procedure, waiting to be sent (EXPORTADO "F").
    void GeraDadosCIHInternado(int cdInternamento);

    // The competence ("yyyymm") of the newest unified procedure table
    // imported, or empty before any import.
    QString GloGetCompetenciaSIGTAP();

private:
    Connection &m_connection;
};

} // namespace corvalis
