/*
 * Answers the admission screens' questions about a patient or an admission, each with one query on
 * the shared connection. Patient and admission states come from database procedures as trimmed
 * text mapped onto the enums. The readmission check combines the patient state, the days since the
 * last discharge and the configured limit.
 */
#include "AdmissionStatus.h"

#include "db/Connection.h"
#include "services/RegisterQueries.h"

namespace corvalis {

AdmissionStatus::AdmissionStatus(Connection &connection)
    : m_connection(connection)
{ }

TStatusPaciente AdmissionStatus::GetStatusPaciente(int cdCliente)
{
    const QString status
        = m_connection.scalar(QStringLiteral("SELECT STATUS FROM PP_INT_GET_STATUS_PACIENTE(?)"), {cdCliente})
              .toString()
              .trimmed();
    // Any other text, including a null or empty result, counts as Liberado.
    if (status == u"INTERNADO")
        return TStatusPaciente::Internado;
    if (status == u"FALECIDO")
        return TStatusPaciente::Falecido;
    return TStatusPaciente::Liberado;
}

TStatusPaciente AdmissionStatus::GetStatusPacienteComLimiteRetorno(int cdCliente)
{
    const TStatusPaciente status = GetStatusPaciente(cdCliente);
    // Only a free patient can become a recent return; someone in hospital or deceased keeps that
    // state.
    if (status != TStatusPaciente::Liberado)
        return status;
    const int dias = GetQtDiasUltimaInternacaoPaciente(cdCliente, QDate::currentDate());
    // With a limit of 30, a discharge 10 days ago gives RetornoRecente and one 30 days ago stays
    // Liberado; -1 (no discharge) never counts.
    if (dias >= 0 && dias < RegisterQueries(m_connection).GetQTDiasLimiteRetornoInternacao())
        return TStatusPaciente::RetornoRecente;
    return status;
}

int AdmissionStatus::GetQtDiasUltimaInternacaoPaciente(int cdCliente, const QDate &hoje)
{
    // Only rows with TP_INTERNAMENTO 'I' count, and MAX ignores null DT_ALTA, so no discharge at
    // all yields null.
    const QVariant last = m_connection.scalar(QStringLiteral("SELECT MAX(DT_ALTA) FROM INT_INTERNAMENTOS "
                                                             "WHERE CD_PACIENTE = ? AND TP_INTERNAMENTO = 'I'"),
                                              {cdCliente});
    if (last.isNull())
        return -1;
    // Counts calendar dates, not hours: a discharge yesterday at 23:59 gives 1. A discharge after
    // hoje gives a negative count.
    return int(last.toDateTime().date().daysTo(hoje));
}

TStatusInternacao AdmissionStatus::GetStatusInternacao(int cdInternacao)
{
    const QString status
        = m_connection.scalar(QStringLiteral("SELECT STATUS FROM PP_INT_GET_STATUS_INTERNACAO(?)"), {cdInternacao})
              .toString()
              .trimmed();
    // Only the exact text ATIVA is Ativa; every other state, unknown or null, is Outra.
    return status == u"ATIVA" ? TStatusInternacao::Ativa : TStatusInternacao::Outra;
}

bool AdmissionStatus::InternacaoPodeRetornar(int cdInternacao)
{
    // True when the procedure lists the admission at least once.
    return m_connection
               .scalar(QStringLiteral("SELECT COUNT(*) FROM PP_INT_PACIENTES_RETORNO_ALTA WHERE CD_INTERNAMENTO = ?"),
                       {cdInternacao})
               .toInt()
        > 0;
}

bool AdmissionStatus::isInternacaoComRetorno(int cdInternacao)
{
    // Ordered by moment and then key, so two events at the same minute are settled by the higher
    // CD_ALTA. An admission without events gives an empty string, which is false.
    const QVariant kind
        = m_connection.scalar(QStringLiteral("SELECT FIRST 1 TIPO_ALTA FROM INT_ALTAS "
                                             "WHERE CD_INTERNAMENTO = ? ORDER BY DT_ALTA DESC, CD_ALTA DESC"),
                              {cdInternacao});
    return kind.toString().trimmed() == u"R";
}

QDateTime AdmissionStatus::GetDataRetornoInternacao(int cdInternacao)
{
    const RowSet rows
        = m_connection.select(QStringLiteral("SELECT FIRST 1 TIPO_ALTA, DT_ALTA FROM INT_ALTAS "
                                             "WHERE CD_INTERNAMENTO = ? ORDER BY DT_ALTA DESC, CD_ALTA DESC"),
                              {cdInternacao});
    // A null QDateTime stands for both "no events" and "the latest event is not a return".
    if (rows.isEmpty() || rows.value(0, QStringLiteral("TIPO_ALTA")).toString().trimmed() != u"R")
        return {};
    return rows.value(0, QStringLiteral("DT_ALTA")).toDateTime();
}

TConfiguracaoAtualInternacao AdmissionStatus::GetConfiguracaoAtualInternacao(int cdInternacao)
{
    TConfiguracaoAtualInternacao cfg;
    const RowSet rows = m_connection.select(
        QStringLiteral("SELECT CD_CONVENIO, CD_ESPECIALIDADE, CD_MEDICO, CD_SETOR, CD_QUARTO, LEITO, DT_INTERNACAO, "
                       "ID_DT_INTERNACAO FROM PP_INT_GET_DETALHES_INTERNACAO(?)"),
        {cdInternacao});
    // An unknown admission answers the default-constructed configuration, not an error.
    if (rows.isEmpty())
        return cfg;
    cfg.CD_CONVENIO = rows.value(0, QStringLiteral("CD_CONVENIO")).toInt();
    cfg.CD_ESPECIALIDADE = rows.value(0, QStringLiteral("CD_ESPECIALIDADE")).toInt();
    cfg.CD_MEDICO = rows.value(0, QStringLiteral("CD_MEDICO")).toInt();
    cfg.CD_SETOR = rows.value(0, QStringLiteral("CD_SETOR")).toInt();
    cfg.CD_QUARTO = rows.value(0, QStringLiteral("CD_QUARTO")).toInt();
    cfg.LEITO = rows.value(0, QStringLiteral("LEITO")).toInt();
    cfg.DT_INTERNACAO = rows.value(0, QStringLiteral("DT_INTERNACAO")).toDateTime();
    cfg.ID_DT_INTERNACAO = rows.value(0, QStringLiteral("ID_DT_INTERNACAO")).toInt();
    return cfg;
}

bool AdmissionStatus::ExistePartoInternacao(int cdInternacao)
{
    // The selected value is the constant 1, so only whether a row came back matters.
    return m_connection
        .scalar(QStringLiteral("SELECT FIRST 1 1 FROM INT_PARTOS WHERE CD_INTERNAMENTO = ?"), {cdInternacao})
        .isValid();
}

} // namespace corvalis
