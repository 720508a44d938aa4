/*
 * Reads one admission's details from PP_INT_GET_DETALHES_INTERNACAO into the struct and provides
 * the two row locks that the movement operations take. read returns a default struct with
 * encontrada false for a non-positive code or an empty result, so callers check that flag before
 * any other field. lock and lockPatient run updates that set a column to itself; these change
 * nothing, but they take the row's write lock inside the caller's transaction until it ends.
 */
#include "AdmissionDetails.h"

#include "db/Connection.h"

namespace corvalis {

AdmissionDetails AdmissionDetails::read(Connection &connection, int internacao)
{
    AdmissionDetails d;
    // A code of 0 or below skips the query entirely.
    if (internacao <= 0)
        return d;
    const RowSet rows = connection.select(
        QStringLiteral("SELECT INTERNACAO, CD_PACIENTE, NM_PACIENTE, DT_NASCIMENTO, SEXO, CD_CONVENIO, TP_CONVENIO, "
                       "CD_ESPECIALIDADE, CD_MEDICO, CD_SETOR, CD_QUARTO, LEITO, DT_INTERNACAO, DT_ALTA, CD_ALTA, "
                       "CD_TIPO_ALTA, TP_INTERNAMENTO, ID_MEDICO, ID_SETOR, ID_QUARTO_LEITO "
                       "FROM PP_INT_GET_DETALHES_INTERNACAO(?)"),
        {internacao});
    if (rows.isEmpty())
        return d;
    // Only row 0 is read.
    d.encontrada = true;
    d.internacao = rows.value(0, QStringLiteral("INTERNACAO")).toInt();
    d.paciente = rows.value(0, QStringLiteral("CD_PACIENTE")).toInt();
    d.nmPaciente = rows.value(0, QStringLiteral("NM_PACIENTE")).toString();
    d.nascimento = rows.value(0, QStringLiteral("DT_NASCIMENTO")).toDate();
    d.sexo = rows.value(0, QStringLiteral("SEXO")).toString();
    d.convenio = rows.value(0, QStringLiteral("CD_CONVENIO")).toInt();
    d.tpConvenio = rows.value(0, QStringLiteral("TP_CONVENIO")).toString();
    d.especialidade = rows.value(0, QStringLiteral("CD_ESPECIALIDADE")).toInt();
    d.medico = rows.value(0, QStringLiteral("CD_MEDICO")).toInt();
    d.setor = rows.value(0, QStringLiteral("CD_SETOR")).toInt();
    d.quarto = rows.value(0, QStringLiteral("CD_QUARTO")).toInt();
    d.leito = rows.value(0, QStringLiteral("LEITO")).toInt();
    d.dtInternacao = rows.value(0, QStringLiteral("DT_INTERNACAO")).toDateTime();
    // A null DT_ALTA gives an invalid QDateTime, which is how an open admission is marked.
    d.dtAlta = rows.value(0, QStringLiteral("DT_ALTA")).isNull()
        ? QDateTime()
        : rows.value(0, QStringLiteral("DT_ALTA")).toDateTime();
    d.cdAlta = rows.value(0, QStringLiteral("CD_ALTA")).toInt();
    d.cdTipoAlta = rows.value(0, QStringLiteral("CD_TIPO_ALTA")).toInt();
    // Of the text columns, only the admission type is trimmed.
    d.tpInternamento = rows.value(0, QStringLiteral("TP_INTERNAMENTO")).toString().trimmed();
    d.idMedico = rows.value(0, QStringLiteral("ID_MEDICO")).toInt();
    d.idSetor = rows.value(0, QStringLiteral("ID_SETOR")).toInt();
    d.idQuartoLeito = rows.value(0, QStringLiteral("ID_QUARTO_LEITO")).toInt();
    return d;
}

bool AdmissionDetails::lock(Connection &connection, int internacao)
{
    // The affected-row count is the existence test: 0 rows means there is no such admission and
    // nothing was locked.
    return connection.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET CD_INTERNAMENTO = CD_INTERNAMENTO "
                                             "WHERE CD_INTERNAMENTO = ?"),
                              {internacao})
        > 0;
}

void AdmissionDetails::lockPatient(Connection &connection, int paciente)
{
    // The count is ignored here, so a missing patient goes unnoticed.
    connection.execute(QStringLiteral("UPDATE CLIENTES SET REGISTRO = REGISTRO WHERE REGISTRO = ?"), {paciente});
}

} // namespace corvalis
