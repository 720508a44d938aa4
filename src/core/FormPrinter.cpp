#include "FormPrinter.h"

namespace corvalis {

QString FormPrinter::operacaoDoImpresso(int numero)
{
    return QStringLiteral("Imprime%1").arg(numero, 2, 10, QLatin1Char('0'));
}

} // namespace corvalis
