#pragma once

#include "db/RowSet.h"

namespace corvalis {

class Connection;

// What the admission screen shows about its patient, room and cards.
class AdmissionScreenQueries
{
public:
    explicit AdmissionScreenQueries(Connection &connection);

    // NOME, ENDERECO, BAIRRO, NUMERO, CODCIDADE, NASCIMENTO, NM_CIDADE,
    // NR_PRONTUARIO, SEXO, NR_TELEFONE, FL_ATIVO.
    RowSet patientData(int cdPaciente);
    // CD_TIPO_QUARTO, NM_TIPO_QUARTO, CD_SETOR, SETOR.
    RowSet roomData(int cdQuarto);
    // The patient's card number for an insurer (empty without one).
    QString matricula(int cdPaciente, int cdConvenio);
    // The patient's SUS card number.
    QString cartaoSus(int cdPaciente);

private:
    Connection &m_connection;
};

} // namespace corvalis
