#pragma once

#include "services/Recusa.h"

#include <optional>

namespace corvalis {

class Connection;

// The configuration a transfer or a correction gives an admission must be
// whole: insurer, specialty, physician, sector, room and bed, checked in
// that order. Answers the first one missing.
std::optional<Recusa> incompleteConfiguration(int convenio, int especialidade, int medico, int setor, int quarto,
                                              int leito);

// The room chosen belongs to another sector than the one given: the sector
// in force is always the room's. (An unknown room or sector is left to the
// checks that name it.)
std::optional<Recusa> roomOfAnotherSector(Connection &connection, int quarto, int setor);

} // namespace corvalis
