/*
 * One read-only query per part of a patient's history, each bound to a patient, admission or
 * discharge code. The caller chains them: admissions yields CD_INTERNAMENTO for the per-admission
 * queries, discharges yields CD_ALTA for transfer, and CD_INTERNAMENTO with CD_CONVENIO feed
 * canExportSus. Display columns are built inside the SQL by codeAndName, so each grid gets ready
 * "code - name" text. Message texts for the screen are kept as static strings.
 */
#include "PatientHistory.h"

#include "db/Connection.h"

namespace corvalis {

const QString PatientHistory::NoPatientChosen
    = QStringLiteral("É necessário escolher um cliente antes de continuar, verifique!");
// The \r\n\r\n pair leaves a blank line between the question and the warning.
const QString PatientHistory::ExportQuestion
    = QStringLiteral("Tem certeza que deseja efetuar a exportação?\r\n\r\nCaso ja tenha sido exportada a conta, os "
                     "dados do faturamento serão sobrescritos!");
const QString PatientHistory::ExportTitle = QStringLiteral("Exportação SUS!");
const QString PatientHistory::Exported = QStringLiteral("Registro exportado!");

namespace {

// "code - name" of two columns, empty when the code is.
QString codeAndName(const QString &code, const QString &name)
{
    // The arguments are column expressions spliced into the statement, not bound values, and %1
    // appears twice. Code 12 with name ' CLINICA ' gives "12 - CLINICA"; a code with no name gives
    // "12 - "; a null code gives ''. Codes longer than 20 characters do not fit the cast.
    return QStringLiteral("CASE WHEN %1 IS NULL THEN '' ELSE TRIM(CAST(%1 AS VARCHAR(20))) || ' - ' || "
                          "COALESCE(TRIM(%2), '') END")
        .arg(code, name);
}

} // namespace

PatientHistory::PatientHistory(Connection &connection)
    : m_c(connection)
{ }

RowSet PatientHistory::patient(int patient)
{
    // A patient without a city still shows the rest of the data.
    return m_c.select(QStringLiteral("SELECT C.NASCIMENTO, UPPER(TRIM(C.SEXO)) AS SEXO, UPPER(C.BAIRRO) AS BAIRRO, "
                                     "UPPER(C.ENDERECO) AS ENDERECO, UPPER(E.CIDADE) AS CIDADE, C.PRONTUARIO "
                                     "FROM CLIENTES C LEFT JOIN CEP E ON E.COD = C.CODCIDADE WHERE C.REGISTRO = ?"),
                      {patient});
}

RowSet PatientHistory::admissions(int patient)
{
    // Only TP_INTERNAMENTO 'I' rows are listed. The left joins keep admissions whose specialty or
    // insurer is missing. The admission code breaks ties on the same date, and the raw CD_CONVENIO
    // is kept for canExportSus.
    return m_c.select(QStringLiteral("SELECT I.CD_INTERNAMENTO, I.DT_INTERNACAO, I.DT_ALTA, %1 AS ESPECIALIDADE, "
                                     "%2 AS CONVENIO, I.CD_CONVENIO "
                                     "FROM INT_INTERNAMENTOS I "
                                     "LEFT JOIN GLO_ESPECIALIDADES E ON E.CD_ESPECIALIDADE = I.CD_ESPECIALIDADE "
                                     "LEFT JOIN CONVENIOS V ON V.COD = I.CD_CONVENIO "
                                     "WHERE I.CD_PACIENTE = ? AND I.TP_INTERNAMENTO = 'I' "
                                     "ORDER BY I.DT_INTERNACAO DESC, I.CD_INTERNAMENTO DESC")
                          .arg(codeAndName(QStringLiteral("I.CD_ESPECIALIDADE"), QStringLiteral("E.NM_ESPECIALIDADE")),
                               codeAndName(QStringLiteral("I.CD_CONVENIO"), QStringLiteral("V.CONVENIO"))),
                      {patient});
}

RowSet PatientHistory::roomsAndBeds(int admission)
{
    // Bed movements are TIPO 'L'. VALOR1 is joined as the room and VALOR1 with VALOR2 as the bed.
    // The user is reached through the log entry, so a movement without a log gets an empty
    // USUARIO. ID orders movements with the same moment.
    return m_c.select(
        QStringLiteral("SELECT M.DT_MOVIMENTO, M.VALOR1, Q.NM_QUARTO, M.VALOR2, L.NM_LEITO, %1 AS USUARIO "
                       "FROM INT_INTERNAMENTOS_MOV M "
                       "LEFT JOIN LOG_SISTEMA G ON G.CD_LOG = M.CD_LOG "
                       "LEFT JOIN USUARIO U ON U.COD = G.CD_USUARIO "
                       "LEFT JOIN INT_QUARTO Q ON Q.CD_QUARTO = M.VALOR1 "
                       "LEFT JOIN INT_LEITO L ON L.CD_QUARTO = M.VALOR1 AND L.CD_LEITO = M.VALOR2 "
                       "WHERE M.CD_INTERNAMENTO = ? AND M.TIPO = 'L' "
                       "ORDER BY M.DT_MOVIMENTO DESC, M.ID DESC")
            .arg(codeAndName(QStringLiteral("U.COD"), QStringLiteral("U.NOME"))),
        {admission});
}

RowSet PatientHistory::physicians(int admission)
{
    // Physician movements are TIPO 'M', with VALOR1 joined as the physician code. An unknown code
    // shows as "code - ".
    return m_c.select(QStringLiteral("SELECT M.DT_MOVIMENTO, %1 AS MEDICO, %2 AS USUARIO "
                                     "FROM INT_INTERNAMENTOS_MOV M "
                                     "LEFT JOIN MEDICOS D ON D.COD = M.VALOR1 "
                                     "LEFT JOIN LOG_SISTEMA G ON G.CD_LOG = M.CD_LOG "
                                     "LEFT JOIN USUARIO U ON U.COD = G.CD_USUARIO "
                                     "WHERE M.CD_INTERNAMENTO = ? AND M.TIPO = 'M' "
                                     "ORDER BY M.DT_MOVIMENTO DESC, M.ID DESC")
                          .arg(codeAndName(QStringLiteral("M.VALOR1"), QStringLiteral("D.MEDICO")),
                               codeAndName(QStringLiteral("U.COD"), QStringLiteral("U.NOME"))),
                      {admission});
}

RowSet PatientHistory::discharges(int admission)
{
    // TIPO_ALTA 'A' reads ALTA, and any other value, null included, reads RETORNO. A null or blank
    // death document becomes '-'. USUARIO here pairs A.CD_LOG with the user name, whereas the
    // other queries pair U.COD.
    return m_c.select(QStringLiteral("SELECT A.CD_ALTA, A.DT_ALTA, "
                                     "CASE WHEN A.TIPO_ALTA = 'A' THEN 'ALTA' ELSE 'RETORNO' END AS ALTA_RETORNO, "
                                     "CASE WHEN TRIM(COALESCE(A.NR_DOC_OBITO, '')) = '' THEN '-' "
                                     "ELSE A.NR_DOC_OBITO END AS NR_DOC_OBITO, %1 AS TIPO_ALTA, %2 AS USUARIO "
                                     "FROM INT_ALTAS A "
                                     "LEFT JOIN INT_TIPO_ALTA T ON T.CD_TIPO_ALTA = A.CD_TIPO_ALTA "
                                     "LEFT JOIN LOG_SISTEMA G ON G.CD_LOG = A.CD_LOG "
                                     "LEFT JOIN USUARIO U ON U.COD = G.CD_USUARIO "
                                     "WHERE A.CD_INTERNAMENTO = ? ORDER BY A.CD_ALTA DESC")
                          .arg(codeAndName(QStringLiteral("A.CD_TIPO_ALTA"), QStringLiteral("T.NM_TIPO_ALTA")),
                               codeAndName(QStringLiteral("A.CD_LOG"), QStringLiteral("U.NOME"))),
                      {admission});
}

RowSet PatientHistory::transfer(int discharge)
{
    // A discharge without a known city still gives " / " from the empty parts. A city with no
    // state gives "CITY / ".
    return m_c.select(QStringLiteral("SELECT TRIM(COALESCE(C.CIDADE, '')) || ' / ' || TRIM(COALESCE(C.UF, '')) "
                                     "AS CIDADE_UF, T.NM_ENTIDADE_REMOCAO, T.MOTIVO "
                                     "FROM INT_ALTA_TRANSFERENCIA T LEFT JOIN CEP C ON C.COD = T.CD_CIDADE "
                                     "WHERE T.CD_ALTA = ?"),
                      {discharge});
}

RowSet PatientHistory::births(int admission)
{
    // Each CASE has one matched value and sends everything else, null included, to the other
    // label: any sex but 'M' is FEMININO, any delivery but 'N' is CESAREA, any flag but 'T' is
    // NATIMORTO. A whole gestation period prints without decimals, so 38 with unit 'S' gives "38
    // SEMANA(S)". A unit other than 'D' or 'S' reads MES(ES), and a null period gives ''.
    return m_c.select(
        QStringLiteral("SELECT ID, DT_NASCIMENTO, CASE WHEN SEXO = 'M' THEN 'MASCULINO' ELSE 'FEMININO' END AS SEXO, "
                       "CASE WHEN TP_PARTO = 'N' THEN 'NORMAL' ELSE 'CESAREA' END AS PARTO, "
                       "CASE WHEN NAT_VIVO = 'T' THEN 'NATIVIVO' ELSE 'NATIMORTO' END AS NASCIDO, ESTATURA, "
                       "CASE WHEN PERIODO_GESTACAO IS NULL THEN '' ELSE "
                       "CASE WHEN PERIODO_GESTACAO = TRUNC(PERIODO_GESTACAO) "
                       "THEN CAST(CAST(PERIODO_GESTACAO AS INTEGER) AS VARCHAR(12)) "
                       "ELSE CAST(PERIODO_GESTACAO AS VARCHAR(12)) END || ' ' || CASE UND_PERIODO_GESTACAO "
                       "WHEN 'D' THEN 'DIA(S)' WHEN 'S' THEN 'SEMANA(S)' ELSE 'MES(ES)' END END AS GESTACAO, "
                       "PESO, UND_PESO, CD_DECLARACAO_NAT_VIVO "
                       "FROM INT_PARTOS WHERE CD_INTERNAMENTO = ? ORDER BY DT_NASCIMENTO DESC, ID DESC"),
        {admission});
}

// codeAndName tests the joined C2, C3 and C4 columns, so a stored secondary or death code absent
// from SUN_TB_CID shows as empty rather than as the bare code.
RowSet PatientHistory::diagnoses(int admission)
{
    // The principal diagnosis is an inner join: without it, no row and
    // every field empty.
    return m_c.select(QStringLiteral("SELECT %1 AS CID_PRIMARIO, %2 AS CID_SECUNDARIO, %3 AS CID_OBITO, "
                                     "%4 AS CID_CAUSA_OBITO "
                                     "FROM INT_INTERNAMENTOS_AUX X "
                                     "JOIN SUN_TB_CID C1 ON C1.CO_CID = X.CID10_1 "
                                     "LEFT JOIN SUN_TB_CID C2 ON C2.CO_CID = X.CID10_2 "
                                     "LEFT JOIN SUN_TB_CID C3 ON C3.CO_CID = X.CID10_OBITO "
                                     "LEFT JOIN SUN_TB_CID C4 ON C4.CO_CID = X.CID10_OBITO_MORTE "
                                     "WHERE X.CD_INTERNAMENTO = ?")
                          .arg(codeAndName(QStringLiteral("C1.CO_CID"), QStringLiteral("C1.NO_CID")),
                               codeAndName(QStringLiteral("C2.CO_CID"), QStringLiteral("C2.NO_CID")),
                               codeAndName(QStringLiteral("C3.CO_CID"), QStringLiteral("C3.NO_CID")),
                               codeAndName(QStringLiteral("C4.CO_CID"), QStringLiteral("C4.NO_CID"))),
                      {admission});
}

RowSet PatientHistory::infectionControl(int admission)
{
    // Only the record whose procedure has the latest DT_COMPETENCIA is returned. The inner join
    // drops records whose procedure is not in SUN_TB_PROCEDIMENTO.
    return m_c.select(QStringLiteral("SELECT FIRST 1 %1 AS PROCEDIMENTO FROM INT_CIH_INTERNACAO H "
                                     "JOIN SUN_TB_PROCEDIMENTO P ON P.CO_PROCEDIMENTO = H.PROC_REA "
                                     "WHERE H.CD_INTERNACAO = ? ORDER BY P.DT_COMPETENCIA DESC")
                          .arg(codeAndName(QStringLiteral("P.CO_PROCEDIMENTO"), QStringLiteral("P.NO_PROCEDIMENTO"))),
                      {admission});
}

bool PatientHistory::canExportSus(const QVariant &admission, const QVariant &insurer)
{
    // The admission must be present, non-null and above zero. The insurer must convert to exactly
    // 1, so a null or non-numeric insurer converts to 0 and gives false.
    return admission.isValid() && !admission.isNull() && admission.toInt() > 0 && insurer.toInt() == 1;
}

bool PatientHistory::showsBirths(const QString &sex)
{
    // Trimming and upper-casing let " feminino " match. A single letter such as 'F' does not.
    return sex.trimmed().toUpper() == u"FEMININO";
}

} // namespace corvalis
