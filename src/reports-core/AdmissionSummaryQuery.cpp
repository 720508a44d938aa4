/*
 * Looks up one admission through PP_INT_GET_DETALHES_INTERNACAO and copies the first row it
 * returns into an AdmissionSummary. It returns nothing when the procedure yields no row. The query
 * keeps a reference to the connection it was given, so that connection must outlive it.
 */
#include "AdmissionSummaryQuery.h"

#include "db/Connection.h"

namespace corvalis {

// The connection is borrowed, not owned.
AdmissionSummaryQuery::AdmissionSummaryQuery(Connection &connection)
    : m_connection(connection)
{ }

std::optional<AdmissionSummary> AdmissionSummaryQuery::find(int internacao)
{
    const RowSet rows = m_connection.select(
        QStringLiteral("SELECT INTERNACAO, CD_PACIENTE, NM_PACIENTE, CD_CONVENIO, NM_MEDICO, NM_CONVENIO, NM_SETOR, "
                       "NM_ESPECIALIDADE, NM_TIPO_APOSENTO, CD_QUARTO, LEITO, NM_QUARTO, NM_LEITO, DT_INTERNACAO, "
                       "DT_ALTA FROM PP_INT_GET_DETALHES_INTERNACAO(?)"),
        {internacao});
    // An empty result means the admission is not found, so the caller gets no summary rather than
    // one filled with zeros.
    if (rows.isEmpty())
        return std::nullopt;
    // Both helpers read only row 0, so any further rows are ignored. Text is trimmed of
    // surrounding spaces.
    auto text = [&](const char *column) { return rows.value(0, QString::fromLatin1(column)).toString().trimmed(); };
    auto number = [&](const char *column) { return rows.value(0, QString::fromLatin1(column)).toInt(); };
    AdmissionSummary s;
    s.internacao = number("INTERNACAO");
    s.cdPaciente = number("CD_PACIENTE");
    s.nmPaciente = text("NM_PACIENTE");
    s.cdConvenio = number("CD_CONVENIO");
    s.medico = text("NM_MEDICO");
    s.convenio = text("NM_CONVENIO");
    s.setor = text("NM_SETOR");
    s.especialidade = text("NM_ESPECIALIDADE");
    s.tipoAposento = text("NM_TIPO_APOSENTO");
    s.quarto = number("CD_QUARTO");
    s.leito = number("LEITO");
    s.descricaoQuarto = text("NM_QUARTO");
    s.descricaoLeito = text("NM_LEITO");
    // The dates are read as date and time, so the time of admission and of discharge is kept.
    s.dtInternacao = rows.value(0, QStringLiteral("DT_INTERNACAO")).toDateTime();
    s.dtAlta = rows.value(0, QStringLiteral("DT_ALTA")).toDateTime();
    return s;
}

} // namespace corvalis
