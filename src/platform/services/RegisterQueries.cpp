/*
 * Answers register lookups that screens share, each with one query on the connection: an insurer's
 * rules, a patient's details by code or by medical-record number, an admission with its patient
 * and age, the installation code and the return window. When no row matches, the lookup methods
 * return their result type default-constructed, without setting encontrado, so callers test that
 * field before reading the rest.
 */
#include "RegisterQueries.h"

#include "ConfigStore.h"
#include "db/Connection.h"
#include "services/SystemSettings.h"

namespace corvalis {

namespace {

// Stored flags are "T" for on after surrounding blanks are trimmed; anything else, null included,
// reads as off.
bool flag(const QVariant &value)
{
    return value.toString().trimmed() == u"T";
}

} // namespace

RegisterQueries::RegisterQueries(Connection &connection)
    : m_connection(connection)
{ }

TConvenioInfo RegisterQueries::GetConvenioInfo(int cdConvenio)
{
    TConvenioInfo info;
    const RowSet rows
        = m_connection.select(QStringLiteral("SELECT COD, CONVENIO, TP_CONVENIO, FL_EXIGE_CARTAO, FL_EXIGE_GUIA "
                                             "FROM CONVENIOS WHERE COD = ?"),
                              {cdConvenio});
    if (rows.isEmpty())
        return info;
    info.encontrado = true;
    info.codigo = rows.value(0, QStringLiteral("COD")).toInt();
    info.nome = rows.value(0, QStringLiteral("CONVENIO")).toString();
    // Only TP_CONVENIO "1" after trimming counts as not private; any other value, null included,
    // makes the insurer private.
    info.convenioParticular = rows.value(0, QStringLiteral("TP_CONVENIO")).toString().trimmed() != u"1";
    info.exigeNrCartao = flag(rows.value(0, QStringLiteral("FL_EXIGE_CARTAO")));
    info.exigeGuia = flag(rows.value(0, QStringLiteral("FL_EXIGE_GUIA")));
    return info;
}

// Shared by both patient lookups, which pass a literal condition with one placeholder while the
// value itself is bound. ORDER BY REGISTRO makes FIRST 1 take the lowest code when several
// patients match.
TDetalhesCliente RegisterQueries::details(const QString &where, const QVariant &value)
{
    TDetalhesCliente d;
    const RowSet rows = m_connection.select(
        QStringLiteral("SELECT FIRST 1 REGISTRO, NOME, NASCIMENTO, CGC, CPF_CLI, MAE, PRONTUARIO, SEXO "
                       "FROM CLIENTES WHERE ")
            + where + QStringLiteral(" ORDER BY REGISTRO"),
        {value});
    if (rows.isEmpty())
        return d;
    d.encontrado = true;
    d.REGISTRO = rows.value(0, QStringLiteral("REGISTRO")).toInt();
    d.NOME = rows.value(0, QStringLiteral("NOME")).toString();
    d.NASCIMENTO = rows.value(0, QStringLiteral("NASCIMENTO")).toDate();
    d.CGC = rows.value(0, QStringLiteral("CGC")).toString();
    d.CPF = rows.value(0, QStringLiteral("CPF_CLI")).toString();
    d.MAE = rows.value(0, QStringLiteral("MAE")).toString();
    d.PRONTUARIO = rows.value(0, QStringLiteral("PRONTUARIO")).toString();
    d.SEXO = rows.value(0, QStringLiteral("SEXO")).toString();
    return d;
}

TDetalhesCliente RegisterQueries::GetDetalhesCliente(int registro)
{
    return details(QStringLiteral("REGISTRO = ?"), registro);
}

TDetalhesCliente RegisterQueries::GetDetalhesClientePorProntuario(const QString &prontuario)
{
    // The number is trimmed but not padded, so it matches only a PRONTUARIO stored in exactly that
    // form.
    return details(QStringLiteral("PRONTUARIO = ?"), prontuario.trimmed());
}

TInternaInfo RegisterQueries::GetInternaInfo(int cdInternamento)
{
    TInternaInfo info;
    const RowSet rows
        = m_connection.select(QStringLiteral("SELECT I.CD_INTERNAMENTO, I.CD_PACIENTE, C.NOME, C.NASCIMENTO, "
                                             "I.DT_INTERNACAO, I.DT_ALTA "
                                             "FROM INT_INTERNAMENTOS I JOIN CLIENTES C ON C.REGISTRO = I.CD_PACIENTE "
                                             "WHERE I.CD_INTERNAMENTO = ?"),
                              {cdInternamento});
    if (rows.isEmpty())
        return info;
    info.encontrado = true;
    info.CD_INTERNAMENTO = rows.value(0, QStringLiteral("CD_INTERNAMENTO")).toInt();
    info.CD_PACIENTE = rows.value(0, QStringLiteral("CD_PACIENTE")).toInt();
    info.NM_PACIENTE = rows.value(0, QStringLiteral("NOME")).toString();
    info.DT_INTERNACAO = rows.value(0, QStringLiteral("DT_INTERNACAO")).toDateTime();
    // A null DT_ALTA marks the admission as still open, and DT_ALTA then holds the current moment
    // instead of a discharge.
    info.emAberto = rows.value(0, QStringLiteral("DT_ALTA")).isNull();
    info.DT_ALTA = info.emAberto ? QDateTime::currentDateTime() : rows.value(0, QStringLiteral("DT_ALTA")).toDateTime();
    // The age is counted at the admission date, not today.
    info.idade = ageAt(rows.value(0, QStringLiteral("NASCIMENTO")).toDate(), info.DT_INTERNACAO.date());
    return info;
}

int RegisterQueries::GetQXCODCLIENTE()
{
    return m_connection.scalar(QStringLiteral("SELECT CD_INSTALACAO FROM EMPRESA WHERE CODIGO = 1")).toInt();
}

int RegisterQueries::GetQTDiasLimiteRetornoInternacao()
{
    // The same window in which a discharge may still be turned back: inside
    // it the desk is told to prefer a return over a new admission.
    return ConfigStore(m_connection).number(SystemSettings::ReturnAfterDischargeDays);
}

// The year difference drops by one while the birthday of that year is still ahead: someone born
// 2000-05-10 is 19 on 2020-05-09 and 20 on 2020-05-10. An invalid date, or a day before the birth,
// gives 0.
int RegisterQueries::ageAt(const QDate &nascimento, const QDate &dia)
{
    if (!nascimento.isValid() || !dia.isValid() || dia < nascimento)
        return 0;
    int anos = dia.year() - nascimento.year();
    if (dia.month() < nascimento.month() || (dia.month() == nascimento.month() && dia.day() < nascimento.day()))
        --anos;
    return anos;
}

} // namespace corvalis
