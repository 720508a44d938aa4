/*
 * Zero-pads to two digits: 123 stays "Imprime123".
 */
#include "FormPrinter.h"

namespace corvalis {

QString FormPrinter::operationOfForm(int numero)
{
    return QStringLiteral("Imprime%1").arg(numero, 2, 10, QLatin1Char('0'));
}

} // namespace corvalis
