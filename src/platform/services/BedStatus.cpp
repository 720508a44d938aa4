/*
 * Answers bed questions with single scalar queries on one connection. Status comes from the
 * database procedure, existence from INT_LEITO, and interdictions from INT_INTERDICOES, where the
 * item kind is stored as its description text.
 */
#include "BedStatus.h"

#include "db/Connection.h"

namespace corvalis {

BedStatus::BedStatus(Connection &connection)
    : m_connection(connection)
{ }

TStatusLeito BedStatus::GetStatusLeito(int cdQuarto, int leito, const QDateTime &momento)
{
    const QVariant status = m_connection.scalar(
        QStringLiteral("SELECT CD_STATUS FROM PP_INT_GET_STATUS_LEITO(?, ?, ?)"), {cdQuarto, leito, momento});
    // A missing row or null status counts as inactive, and so does a code outside 0..3 such as 7.
    // The cast therefore only ever sees 0 to 3.
    const int code = status.isNull() ? int(TStatusLeito::Inativo) : status.toInt();
    return code >= 0 && code <= 3 ? TStatusLeito(code) : TStatusLeito::Inativo;
}

bool BedStatus::ExisteQuartoLeito(int cdQuarto, int leito, const QDateTime &momento)
{
    Q_UNUSED(momento); // beds carry no validity period; one that exists exists at any moment
    // Existence relies on scalar answering an invalid value when no row comes back.
    return m_connection
        .scalar(QStringLiteral("SELECT 1 FROM INT_LEITO WHERE CD_QUARTO = ? AND CD_LEITO = ?"), {cdQuarto, leito})
        .isValid();
}

bool BedStatus::ItemInterditadoNaData(TTipoMovimento tipo, const QDateTime &momento, int valor1, int valor2)
{
    // The interval is half-open: it starts at or before the moment and ends strictly after it, or
    // has no end. For rooms and sectors -1 is passed whatever valor2 the caller gave, matching
    // rows whose VALOR2 is null through the COALESCE.
    return m_connection
        .scalar(QStringLiteral("SELECT FIRST 1 1 FROM INT_INTERDICOES "
                               "WHERE TIPO = ? AND VALOR1 = ? AND COALESCE(VALOR2, -1) = ? "
                               "AND DT_INICIO <= ? AND (DT_FIM IS NULL OR DT_FIM > ?)"),
                {GetDescricaoTipoMovimentoInternacao(tipo), valor1, tipo == TTipoMovimento::Leito ? valor2 : -1,
                 momento, momento})
        .isValid();
}

int BedStatus::GetCodigoItemInterditado(TTipoMovimento tipo, int valor1, int valor2)
{
    // Among open interdictions the newest start wins, with the highest code breaking ties; when
    // there is no row, toInt gives 0.
    return m_connection
        .scalar(QStringLiteral("SELECT FIRST 1 CD_INTERDICOES FROM INT_INTERDICOES "
                               "WHERE TIPO = ? AND VALOR1 = ? AND COALESCE(VALOR2, -1) = ? "
                               "AND DT_FIM IS NULL ORDER BY DT_INICIO DESC, CD_INTERDICOES DESC"),
                {GetDescricaoTipoMovimentoInternacao(tipo), valor1, tipo == TTipoMovimento::Leito ? valor2 : -1})
        .toInt();
}

} // namespace corvalis
