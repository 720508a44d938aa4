/*
 * Runs two parameterized reads for the register screens: the bed list of one room, ordered by bed
 * number, and whether one user row has a non-null password.
 */
#include "ConsultasCadastro.h"

#include "db/Connection.h"

namespace corvalis {

RowSet ConsultasCadastro::bedsOfRoom(Connection &connection, int quarto)
{
    return connection.select(QStringLiteral("SELECT CD_LEITO, NM_LEITO, TP_LEITO, "
                                            "IIF(FL_ATIVO = 'T', 'Sim', 'Não') AS ATIVO FROM INT_LEITO "
                                            "WHERE CD_QUARTO = ? ORDER BY CD_LEITO"),
                             {quarto});
}

bool ConsultasCadastro::userHasPassword(Connection &connection, int usuario)
{
    // The query returns a 0/1 flag computed from SENHA, so only the flag leaves the database; 1
    // means a password is stored.
    return connection.scalar(QStringLiteral("SELECT IIF(SENHA IS NULL, 0, 1) FROM USUARIO WHERE COD = ?"), {usuario})
               .toInt()
        == 1;
}

} // namespace corvalis
