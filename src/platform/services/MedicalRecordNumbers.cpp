/*
 * Produces and checks medical-record numbers: a new one comes from the GEN_EMPRESA_PRONTUARIO
 * generator, and every number is turned into at least eight zero-padded digits before it is
 * returned or compared.
 */
#include "MedicalRecordNumbers.h"

#include "db/Connection.h"

namespace corvalis {

MedicalRecordNumbers::MedicalRecordNumbers(Connection &connection)
    : m_connection(connection)
{ }

QString MedicalRecordNumbers::GeraProxProntuario()
{
    const qint64 next
        = m_connection.scalar(QStringLiteral("SELECT NEXT VALUE FOR GEN_EMPRESA_PRONTUARIO FROM RDB$DATABASE"))
              .toLongLong();
    return FormataNR_PRONTUARIO(QString::number(next));
}

int MedicalRecordNumbers::ExisteProntuario(const QString &numero, int cdCliente)
{
    const QString formatted = FormataNR_PRONTUARIO(numero);
    // Stored numbers may be padded or bare, so both forms are matched: "00000123" also looks for
    // "123", and an all-zero number keeps one "0".
    QString bare = formatted;
    while (bare.size() > 1 && bare.startsWith(u'0'))
        bare.remove(0, 1);
    // REGISTRO <> cdCliente leaves out the patient being edited; ORDER BY REGISTRO makes FIRST 1
    // take the lowest other code.
    return m_connection
        .scalar(QStringLiteral("SELECT FIRST 1 REGISTRO FROM CLIENTES "
                               "WHERE PRONTUARIO IN (?, ?) AND REGISTRO <> ? ORDER BY REGISTRO"),
                {formatted, bare, cdCliente})
        .toInt();
}

QString MedicalRecordNumbers::FormataNR_PRONTUARIO(const QString &numero)
{
    // The number's value in eight digits: typing after a formatted number
    // ("00000001" and then "2") gives "00000012".
    QString digits;
    for (const QChar c : numero) {
        // Non-digits are dropped and leading zeros skipped, so "12-3" gives "123" and then
        // "00000123".
        if (c.isDigit() && !(digits.isEmpty() && c == u'0'))
            digits += c;
    }
    return digits.rightJustified(Width, u'0');
}

bool MedicalRecordNumbers::hasNumber(const QString &numero)
{
    for (const QChar c : numero) {
        if (c.isDigit() && c != u'0')
            return true;
    }
    return false;
}

} // namespace corvalis
