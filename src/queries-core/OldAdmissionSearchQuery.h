#pragma once

#include "data/LookupDefinition.h"
#include "db/RowSet.h"

namespace corvalis {

class Connection;

// The search of old admissions (TfrmPesqAntInternacoes) without its screen:
// the patient field, the patient's header and the patient's admissions in
// the tables of the previous system.
class OldAdmissionSearchQuery
{
public:
    explicit OldAdmissionSearchQuery(Connection &connection);

    static LookupDefinition patientLookup();

    // PRONTUARIO, REGISTRO, NOME, NASCIMENTO, SEXO, ENDERECO, NUMERO, BAIRRO,
    // CIDADE, CEP, CPF_CLI, CGC, TELEFONE, TELEFONE2, NM_PROFISSAO, PAI, MAE,
    // RESPONSAVEL: no row when the patient's city or profession is not registered.
    RowSet header(int registro);
    // The patient's old admissions in the order they happened: PRONTUARIO,
    // CD_INTERNACAO, CD_ESPECIALIDADE, NM_ESPECIALIDADE, CD_QUARTO, CD_LEITO,
    // CD_MEDICO, NM_MEDICO, CD_CONVENIO, NM_CONVENIO, DT_INTERNACAO, DT_ALTA,
    // CD_TP_ALTA, NM_TP_ALTA.
    RowSet admissions(int registro);

    // Whether the admission tables hold an admission with the code for the
    // same patient (the SUS report reads them, not the old tables).
    bool isAdmissionOf(int code, int registro);

    static QString headerSql();
    static QString admissionsSql();

private:
    Connection &m_c;
};

} // namespace corvalis
