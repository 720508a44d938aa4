/*
 * Finds patients by insurance card number. normalized reduces the input to upper-case letters and
 * digits. patients compares that text with MATRICULA after the SQL strips spaces, dots, hyphens,
 * slashes and commas and upper-cases it.
 */
#include "InsuranceCardSearchQuery.h"

#include "db/Connection.h"

namespace corvalis {

InsuranceCardSearchQuery::InsuranceCardSearchQuery(Connection &connection)
    : m_c(connection)
{ }

QString InsuranceCardSearchQuery::normalized(const QString &cardNumber)
{
    QString out;
    // For example, "ab-12 3" becomes "AB123".
    for (const QChar c : cardNumber) {
        if (c.isLetterOrNumber())
            out += c.toUpper();
    }
    return out;
}

RowSet InsuranceCardSearchQuery::patients(const QString &cardNumber)
{
    const QString number = normalized(cardNumber);
    // Input with no letter or digit returns an empty set without querying.
    if (number.isEmpty())
        return {};
    // Cards are stored as typed: the stored number is stripped of the same
    // punctuation before it is compared.
    return m_c.select(
        QStringLiteral(
            "SELECT C.REGISTRO, C.NOME, C.NASCIMENTO, CC.CD_CONVENIO, CV.CONVENIO, CC.MATRICULA "
            "FROM INT_CONVENIOS_CLIENTE CC "
            "JOIN CLIENTES C ON C.REGISTRO = CC.CD_CLIENTE "
            "JOIN CONVENIOS CV ON CV.COD = CC.CD_CONVENIO "
            "WHERE UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(CC.MATRICULA, ' ', ''), '.', ''), '-', ''), "
            "'/', ''), ',', '')) = ? "
            "ORDER BY C.NOME, CV.CONVENIO"),
        {number});
}

} // namespace corvalis
