/*
 * Turns the admission enumerations into the letters and texts stored or shown for them, with one
 * switch each.
 */
#include "QxTypes.h"

namespace corvalis {

QString GetDescricaoTipoMovimentoInternacao(TTipoMovimento tipo)
{
    switch (tipo) {
    case TTipoMovimento::Leito:
        return QStringLiteral("L");
    case TTipoMovimento::Setor:
        return QStringLiteral("S");
    case TTipoMovimento::Quarto:
        return QStringLiteral("Q");
    }
    // Reached only for a value outside the enumeration; it answers empty text.
    return {};
}

QString bedStatusText(TStatusLeito status)
{
    switch (status) {
    case TStatusLeito::Ocupado:
        return QStringLiteral("OCUPADO");
    case TStatusLeito::Interditado:
        return QStringLiteral("INTERDITADO");
    case TStatusLeito::Inativo:
        return QStringLiteral("INATIVO");
    case TStatusLeito::Livre:
        return QStringLiteral("DISPONIVEL");
    }
    // Reached only for a value outside the enumeration; it answers empty text.
    return {};
}

} // namespace corvalis
