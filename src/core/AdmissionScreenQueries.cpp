/*
 * Read-only lookups for the admission screen, each one parameterised select on the shared
 * connection. The patient and room lookups answer row sets that the screen reads by column name;
 * the two card lookups answer a single text.
 */
#include "AdmissionScreenQueries.h"

#include "db/Connection.h"

namespace corvalis {

AdmissionScreenQueries::AdmissionScreenQueries(Connection &connection)
    : m_connection(connection)
{ }

RowSet AdmissionScreenQueries::patientData(int cdPaciente)
{
    // The city is a left join, so a patient whose CODCIDADE matches no CEP row still comes back,
    // with NM_CIDADE null.
    return m_connection.select(
        QStringLiteral("SELECT C.NOME, C.ENDERECO, C.BAIRRO, C.NUMERO, C.CODCIDADE, C.NASCIMENTO, "
                       "CI.CIDADE AS NM_CIDADE, C.PRONTUARIO AS NR_PRONTUARIO, C.SEXO, C.TELEFONE AS NR_TELEFONE, "
                       "C.FL_ATIVO FROM CLIENTES C LEFT JOIN CEP CI ON CI.COD = C.CODCIDADE WHERE C.REGISTRO = ?"),
        {cdPaciente});
}

RowSet AdmissionScreenQueries::roomData(int cdQuarto)
{
    // Both joins are inner, so a room whose type or sector row is missing gives an empty row set,
    // the same as an unknown room.
    return m_connection.select(QStringLiteral("SELECT Q.CD_TIPO_QUARTO, T.NM_TIPO_QUARTO, Q.CD_SETOR, S.SETOR "
                                              "FROM INT_QUARTO Q JOIN INT_TIPO_QUARTO T ON "
                                              "T.CD_TIPO_QUARTO = Q.CD_TIPO_QUARTO JOIN SETORES S ON "
                                              "S.CODIGO = Q.CD_SETOR WHERE Q.CD_QUARTO = ?"),
                               {cdQuarto});
}

QString AdmissionScreenQueries::matricula(int cdPaciente, int cdConvenio)
{
    // With no card row the scalar is an invalid QVariant, and toString() of that is an empty
    // string.
    return m_connection
        .scalar(QStringLiteral("SELECT MATRICULA FROM INT_CONVENIOS_CLIENTE WHERE CD_CLIENTE = ? AND CD_CONVENIO = ?"),
                {cdPaciente, cdConvenio})
        .toString();
}

QString AdmissionScreenQueries::cartaoSus(int cdPaciente)
{
    // Only insurers whose TP_CONVENIO is '1' count as SUS here; the number is the card stored for
    // that insurer.
    return m_connection
        .scalar(QStringLiteral("SELECT FIRST 1 CC.MATRICULA FROM INT_CONVENIOS_CLIENTE CC JOIN CONVENIOS CV "
                               "ON CV.COD = CC.CD_CONVENIO WHERE CC.CD_CLIENTE = ? AND CV.TP_CONVENIO = '1'"),
                {cdPaciente})
        .toString();
}

} // namespace corvalis
