/*
 * Lists the discharges of a period and their detail cards, both from PP_INT_GET_ALTAS_NO_PERIODO.
 * The screen checks its two date texts with validate, turns them into dates with date, and then
 * calls discharges or cards with the same range.
 */
#include "DischargeList.h"

#include "db/Connection.h"

#include <QDateTime>

namespace corvalis {

const QString DischargeList::DataInicialInvalida = QStringLiteral("A data inicial é inválida");
const QString DischargeList::DataFinalInvalida = QStringLiteral("A data final é inválida");

namespace {

QVariantList periodo(const QDate &from, const QDate &to)
{
    // The end bound is 23:59:59 of the last day, so from equal to to covers that one whole day.
    return {QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(23, 59, 59))};
}

} // namespace

DischargeList::DischargeList(Connection &connection)
    : m_c(connection)
{ }

QDate DischargeList::date(const QString &texto)
{
    // The text is trimmed and must match dd/MM/yyyy; anything else gives an invalid QDate.
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

std::optional<Recusa> DischargeList::validate(const QString &inicio, const QString &fim)
{
    // The start date is checked first, so when both are invalid only the start is reported.
    if (!date(inicio).isValid())
        return Recusa::warning(DataInicialInvalida, Recusa::Campo::DataInicial);
    if (!date(fim).isValid())
        return Recusa::warning(DataFinalInvalida, Recusa::Campo::DataFinal);
    return std::nullopt;
}

RowSet DischargeList::discharges(const QDate &from, const QDate &to)
{
    return m_c.select(QStringLiteral("SELECT A.CD_ALTA, A.CD_INTERNAMENTO, A.DT_ALTA, I.CD_PACIENTE, C.NOME "
                                     "FROM PP_INT_GET_ALTAS_NO_PERIODO(?, ?) A "
                                     "JOIN INT_INTERNAMENTOS I ON I.CD_INTERNAMENTO = A.CD_INTERNAMENTO "
                                     "JOIN CLIENTES C ON C.REGISTRO = I.CD_PACIENTE "
                                     "ORDER BY C.NOME, A.DT_ALTA"),
                      periodo(from, to));
}

RowSet DischargeList::cards(const QDate &from, const QDate &to)
{
    // The LEFT JOIN together with WHERE D.CD_ALTA IS NOT NULL drops discharges that have no
    // details. Cards can therefore number fewer than the rows from discharges, and they are
    // ordered by D.NM_PACIENTE rather than C.NOME.
    return m_c.select(
        QStringLiteral("SELECT D.CD_PRONTUARIO, D.DT_NASCIMENTO, D.SEXO, D.IDADE_ATUAL, D.ENDERECO, "
                       "D.BAIRRO, D.NUMERO, D.NM_CIDADE, D.CD_INTERNACAO, D.DT_INTERNACAO, D.CD_QUARTO, "
                       "D.NM_QUARTO, D.LEITO, D.NM_LEITO, D.NM_TIPO_ALTA, D.NM_ESPECIALIDADE, "
                       "D.NM_MEDICO, D.CD_ALTA, D.NM_PACIENTE "
                       "FROM PP_INT_GET_ALTAS_NO_PERIODO(?, ?) A "
                       "LEFT JOIN PP_INT_GET_DETALHES_ALTA(A.CD_ALTA) D ON 1 = 1 WHERE D.CD_ALTA IS NOT NULL "
                       "ORDER BY D.NM_PACIENTE, A.DT_ALTA"),
        periodo(from, to));
}

} // namespace corvalis
