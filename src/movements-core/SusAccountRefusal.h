#pragma once

#include "services/Recusa.h"

#include <optional>

namespace corvalis {

class TFrmConecta;

// Undoing a discharge (a return, a cancellation) owes the removal of the
// admission's SUS account, which the SUS database refuses once the billing
// side has taken the account up. Answers `takenUp` when it has; a refusal of
// its own when the admission has (or may have) an account and the SUS
// database cannot be asked, since the removal could then be refused later
// and leave a billable account on a reopened admission; nothing when the
// discharge may be undone. An admission the export never reached is never
// held up by a SUS database out of reach.
std::optional<Recusa> susAccountRefusal(TFrmConecta &conecta, int internacao, const Recusa &takenUp);

} // namespace corvalis
