#pragma once

#include "types/QxTypes.h"

namespace corvalis {

class Connection;

// What makes an insurance card number acceptable for an insurer, and whether
// another patient already holds it.
class InsuranceCardRules
{
public:
    explicit InsuranceCardRules(Connection &connection);

    // The SUS card is a valid CNS; other insurers may fix the number of digits
    // (CONVENIOS.NR_DIGITOS_CARTAO); any non-empty number passes otherwise.
    bool MatriculaConvenioValida(int cdConvenio, const QString &numero);
    // The other patient holding the card of this insurer, if any.
    TDetalhesCliente ExisteMatriculaParaOutroPaciente(int cdPaciente, int cdConvenio, const QString &numero);

private:
    Connection &m_connection;
};

} // namespace corvalis
