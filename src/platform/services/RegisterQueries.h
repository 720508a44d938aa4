#pragma once

#include "types/QxTypes.h"

namespace corvalis {

class Connection;

// Facts about registers that many screens ask for.
class RegisterQueries
{
public:
    explicit RegisterQueries(Connection &connection);

    // Card and guide rules of an insurer; SUS (TP_CONVENIO "1") is not private.
    TConvenioInfo GetConvenioInfo(int cdConvenio);
    TDetalhesCliente GetDetalhesCliente(int registro);
    TDetalhesCliente GetDetalhesClientePorProntuario(const QString &prontuario);
    // The admission's patient and moments, and the patient's age in whole
    // years at the admission.
    TInternaInfo GetInternaInfo(int cdInternamento);
    // The installation code of this hospital.
    int GetQXCODCLIENTE();
    // Days after a discharge within which a new admission of the same patient
    // is taken for a return of that discharge.
    int GetQTDiasLimiteRetornoInternacao();

    // Whole years between a birth date and a day.
    static int ageAt(const QDate &nascimento, const QDate &dia);

private:
    TDetalhesCliente details(const QString &where, const QVariant &value);

    Connection &m_connection;
};

} // namespace corvalis
