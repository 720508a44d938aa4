/*
 * Read-only queries over the inpatient procedure PP_INT_GET_INTERNADOS_POR_DIA, always called with
 * the moment bound positionally and the fixed flag 'T', plus one detail procedure keyed by
 * admission. The only state held is the connection reference, so each call runs its own query.
 * groupedBySpecialty tells a caller which view to build: admissions with cards, or specialties
 * with admissionsOfSpecialty for each one.
 */
#include "InpatientList.h"

#include "db/Connection.h"
#include "services/ConfigStore.h"
#include "services/SystemSettings.h"

namespace corvalis {

InpatientList::InpatientList(Connection &connection)
    : m_c(connection)
{ }

bool InpatientList::groupedBySpecialty()
{
    // A ConfigStore is built on every call, so the flag is read again each time rather than kept
    // here.
    return ConfigStore(m_c).flag(SystemSettings::GroupInpatientsBySpecialty);
}

RowSet InpatientList::admissions(const QDateTime &moment)
{
    // The admission code breaks ties between patients of the same name.
    return m_c.select(
        QStringLiteral("SELECT CD_INTERNAMENTO, NM_PACIENTE, DT_INTERNACAO "
                       "FROM PP_INT_GET_INTERNADOS_POR_DIA(?, 'T') ORDER BY NM_PACIENTE, CD_INTERNAMENTO"),
        {moment});
}

RowSet InpatientList::cards(const QDateTime &moment)
{
    // CLIENTES and CEP are inner joins, so a patient missing from either drops out.
    // CD_INTERNAMENTO is carried to match these rows with the admissions list.
    return m_c.select(
        QStringLiteral("SELECT C.PRONTUARIO AS CD_PRONTUARIO, C.NASCIMENTO AS DT_NASCIMENTO, C.SEXO, P.IDADE_ATUAL, "
                       "C.ENDERECO, C.TELEFONE, C.BAIRRO, C.NUMERO, CEP.CIDADE AS NM_CIDADE, P.DT_INTERNACAO, "
                       "P.CD_QUARTO, P.NM_QUARTO, P.LEITO, P.NM_LEITO, P.NM_TIPO_APOSENTO AS TIPO_LEITO, "
                       "P.NM_ESPECIALIDADE, P.NM_MEDICO, P.NM_CONVENIO, P.CD_INTERNAMENTO, P.NM_PACIENTE "
                       "FROM PP_INT_GET_INTERNADOS_POR_DIA(?, 'T') P "
                       "JOIN CLIENTES C ON C.REGISTRO = P.CD_PACIENTE JOIN CEP ON CEP.COD = C.CODCIDADE "
                       "ORDER BY P.NM_PACIENTE"),
        {moment});
}

RowSet InpatientList::specialties(const QDateTime &moment)
{
    // CD_ESPECIALIDADE is aliased CD_MASTER so the group key can be passed to
    // admissionsOfSpecialty. QUANTIDADE counts the admissions in each group.
    return m_c.select(QStringLiteral("SELECT CD_ESPECIALIDADE AS CD_MASTER, NM_ESPECIALIDADE, COUNT(*) AS QUANTIDADE "
                                     "FROM PP_INT_GET_INTERNADOS_POR_DIA(?, 'T') "
                                     "GROUP BY CD_ESPECIALIDADE, NM_ESPECIALIDADE ORDER BY NM_ESPECIALIDADE"),
                      {moment});
}

RowSet InpatientList::admissionsOfSpecialty(const QDateTime &moment, int specialty)
{
    // Use the same moment given to specialties, or the detail rows may not add up to QUANTIDADE.
    return m_c.select(QStringLiteral("SELECT CD_ESPECIALIDADE, CD_INTERNAMENTO, NM_PACIENTE, DT_INTERNACAO "
                                     "FROM PP_INT_GET_INTERNADOS_POR_DIA(?, 'T') WHERE CD_ESPECIALIDADE = ? "
                                     "ORDER BY CD_INTERNAMENTO, DT_INTERNACAO"),
                      {moment, specialty});
}

RowSet InpatientList::details(int admission)
{
    // SELECT * returns whatever columns the procedure defines.
    return m_c.select(QStringLiteral("SELECT * FROM PP_INT_GET_DETALHES_INTERNACAO(?)"), {admission});
}

} // namespace corvalis
