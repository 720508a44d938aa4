#pragma once

#include "Recusa.h"

#include <stdexcept>

namespace corvalis {

// Thrown by an operation whose checks refused it, before or inside its
// transaction: nothing was written. The screen shows the refusal as it shows
// its own checks.
class OperacaoRecusada : public std::runtime_error
{
public:
    explicit OperacaoRecusada(const Recusa &recusa);

    const Recusa &recusa() const { return m_recusa; }

private:
    Recusa m_recusa;
};

} // namespace corvalis
