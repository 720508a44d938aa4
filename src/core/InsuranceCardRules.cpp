/*
 * Checks insurance card numbers against their insurer's rules, and finds another patient who
 * already holds the same card.
 */
#include "InsuranceCardRules.h"

#include "data/DocumentNumbers.h"
#include "db/Connection.h"
#include "services/RegisterQueries.h"

namespace corvalis {

InsuranceCardRules::InsuranceCardRules(Connection &connection)
    : m_connection(connection)
{ }

bool InsuranceCardRules::MatriculaConvenioValida(int cdConvenio, const QString &numero)
{
    // A blank number is never valid, whatever the insurer.
    if (numero.trimmed().isEmpty())
        return false;
    const RowSet rows = m_connection.select(
        QStringLiteral("SELECT TP_CONVENIO, NR_DIGITOS_CARTAO FROM CONVENIOS WHERE COD = ?"), {cdConvenio});
    // An unknown insurer code is refused.
    if (rows.isEmpty())
        return false;
    if (rows.value(0, QStringLiteral("TP_CONVENIO")).toString() == u"1")
        return DocumentNumbers::isCnsValid(numero);
    // A digit count of zero, negative or null accepts any non-blank number. Otherwise the length
    // of DocumentNumbers::digits(numero) must equal it exactly.
    const int digits = rows.value(0, QStringLiteral("NR_DIGITOS_CARTAO")).toInt();
    return digits <= 0 || DocumentNumbers::digits(numero).size() == digits;
}

TDetalhesCliente InsuranceCardRules::ExisteMatriculaParaOutroPaciente(int cdPaciente, int cdConvenio,
                                                                      const QString &numero)
{
    // The number is trimmed before the match, and the lowest matching CD_CLIENTE wins.
    const QVariant other = m_connection.scalar(
        QStringLiteral("SELECT FIRST 1 CD_CLIENTE FROM INT_CONVENIOS_CLIENTE WHERE CD_CONVENIO = ? "
                       "AND MATRICULA = ? AND CD_CLIENTE <> ? ORDER BY CD_CLIENTE"),
        {cdConvenio, numero.trimmed(), cdPaciente});
    // No other holder answers a default-constructed TDetalhesCliente.
    if (!other.isValid())
        return {};
    return RegisterQueries(m_connection).GetDetalhesCliente(other.toInt());
}

} // namespace corvalis
