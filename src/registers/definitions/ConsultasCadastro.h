#pragma once

#include "db/RowSet.h"

namespace corvalis {

class Connection;

// Reads the register screens show beside their record.
class ConsultasCadastro
{
public:
    // The beds of a room: CD_LEITO, NM_LEITO, TP_LEITO, ATIVO ("Sim"/"Não").
    static RowSet bedsOfRoom(Connection &connection, int quarto);
    // Whether the user has a password stored (never the password itself).
    static bool userHasPassword(Connection &connection, int usuario);
};

} // namespace corvalis
