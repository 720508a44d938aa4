/*
 * Reads a patient's header and admission history from the previous system's tables by REGISTRO.
 * The two statements are also exposed as text through headerSql and admissionsSql. header and
 * admissions just bind the code to them. isAdmissionOf instead checks the current
 * INT_INTERNAMENTOS table, matching both the admission code and the patient.
 */
#include "OldAdmissionSearchQuery.h"

#include "db/Connection.h"

namespace corvalis {

OldAdmissionSearchQuery::OldAdmissionSearchQuery(Connection &connection)
    : m_c(connection)
{ }

LookupDefinition OldAdmissionSearchQuery::patientLookup()
{
    LookupDefinition d;
    // Uses the named parameter :REGISTRO, unlike the positional ? in this class's other
    // statements. Only the not-found message is set.
    d.sql = QStringLiteral("SELECT NOME, REGISTRO FROM CLIENTES WHERE CLIENTES.REGISTRO = :REGISTRO");
    d.nameFields = {QStringLiteral("NOME")};
    d.notFoundMessage = QStringLiteral("Registro não localizado, verifique!");
    return d;
}

QString OldAdmissionSearchQuery::headerSql()
{
    // Every join here is inner, so one missing city or profession removes the whole row.
    return QStringLiteral(
        "SELECT C.PRONTUARIO, C.REGISTRO, C.NOME, C.NASCIMENTO, C.SEXO, C.ENDERECO, C.NUMERO, C.BAIRRO, "
        "CEP.CIDADE, C.CEP, C.CPF_CLI, C.CGC, C.TELEFONE, C.TELEFONE2, P.NM_PROFISSAO, C.PAI, C.MAE, C.RESPONSAVEL "
        "FROM CLIENTES C "
        "JOIN CEP ON CEP.COD = C.CODCIDADE "
        "JOIN PROFISSOES P ON P.CD_PROFISSAO = C.CD_PROFISSAO "
        "WHERE C.REGISTRO = ?");
}

// An old admission whose physician, insurer, specialty or exit is missing
// from the old registers is still listed (with the name empty).
QString OldAdmissionSearchQuery::admissionsSql()
{
    // Admissions on the same date fall back to their code order.
    return QStringLiteral(
        "SELECT C.PRONTUARIO, I.INTERNA AS CD_INTERNACAO, I.CODI_ESP AS CD_ESPECIALIDADE, "
        "E.DESCRICAO AS NM_ESPECIALIDADE, I.QUARTO AS CD_QUARTO, I.LEITO AS CD_LEITO, I.MEDICO AS CD_MEDICO, "
        "M.MEDICO AS NM_MEDICO, I.CONVENIO AS CD_CONVENIO, CV.CONVENIO AS NM_CONVENIO, I.DATA AS DT_INTERNACAO, "
        "I.DATASAIDA AS DT_ALTA, I.TIPOSAIDA AS CD_TP_ALTA, T.TIPOSAINOME AS NM_TP_ALTA "
        "FROM INTERNA I "
        "JOIN CLIENTES C ON C.REGISTRO = I.CLIENTE "
        "LEFT JOIN ESPECIALIDADES E ON E.CODIGO = I.CODI_ESP "
        "LEFT JOIN MEDICOS M ON M.COD = I.MEDICO "
        "LEFT JOIN CONVENIOS CV ON CV.COD = I.CONVENIO "
        "LEFT JOIN TIPOSAIDA T ON T.TIPOSAI = I.TIPOSAIDA "
        "WHERE C.REGISTRO = ? ORDER BY I.DATA, I.INTERNA");
}

RowSet OldAdmissionSearchQuery::header(int registro)
{
    return m_c.select(headerSql(), {registro});
}

RowSet OldAdmissionSearchQuery::admissions(int registro)
{
    return m_c.select(admissionsSql(), {registro});
}

bool OldAdmissionSearchQuery::isAdmissionOf(int code, int registro)
{
    // True when at least one row matches both the admission code and the patient; a code belonging
    // to another patient gives false.
    return !m_c.select(QStringLiteral("SELECT 1 FROM INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ? AND CD_PACIENTE = ?"),
                       {code, registro})
                .isEmpty();
}

} // namespace corvalis
