/*
 * Builds the exception from a refusal: its message becomes what(), and the refusal is kept whole
 * for the screen.
 */
#include "OperacaoRecusada.h"

namespace corvalis {

OperacaoRecusada::OperacaoRecusada(const Recusa &recusa)
    : std::runtime_error(recusa.mensagem.toStdString())
    , m_recusa(recusa)
{ }

} // namespace corvalis
