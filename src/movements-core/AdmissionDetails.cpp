#include "AdmissionDetails.h"

#include "db/Connection.h"

namespace corvalis {

AdmissionDetails AdmissionDetails::ler(Connection &connection, int internacao)
{
    AdmissionDetails d;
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
    const QVariantList &r = rows.rows().first();
    d.encontrada = true;
    d.internacao = r.at(0).toInt();
    d.paciente = r.at(1).toInt();
    d.nmPaciente = r.at(2).toString();
    d.nascimento = r.at(3).toDate();
    d.sexo = r.at(4).toString();
    d.convenio = r.at(5).toInt();
    d.tpConvenio = r.at(6).toString();
    d.especialidade = r.at(7).toInt();
    d.medico = r.at(8).toInt();
    d.setor = r.at(9).toInt();
    d.quarto = r.at(10).toInt();
    d.leito = r.at(11).toInt();
    d.dtInternacao = r.at(12).toDateTime();
    d.dtAlta = r.at(13).isNull() ? QDateTime() : r.at(13).toDateTime();
    d.cdAlta = r.at(14).toInt();
    d.cdTipoAlta = r.at(15).toInt();
    d.tpInternamento = r.at(16).toString().trimmed();
    d.idMedico = r.at(17).toInt();
    d.idSetor = r.at(18).toInt();
    d.idQuartoLeito = r.at(19).toInt();
    return d;
}

bool AdmissionDetails::travar(Connection &connection, int internacao)
{
    return connection.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET CD_INTERNAMENTO = CD_INTERNAMENTO "
                                             "WHERE CD_INTERNAMENTO = ?"),
                              {internacao})
        > 0;
}

void AdmissionDetails::travarPaciente(Connection &connection, int paciente)
{
    connection.execute(QStringLiteral("UPDATE CLIENTES SET REGISTRO = REGISTRO WHERE REGISTRO = ?"), {paciente});
}

} // namespace corvalis
