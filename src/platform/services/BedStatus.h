#pragma once

#include "types/QxTypes.h"

#include <QDateTime>

namespace corvalis {

class Connection;

// Questions about a bed at a moment. The answers come from the database's one
// occupancy rule (procedure PP_INT_GET_STATUS_LEITO), which the bed map, the
// status procedures and the statistics share.
class BedStatus
{
public:
    explicit BedStatus(Connection &connection);

    // 0 occupied, 1 interdicted, 2 inactive, 3 free (occupied wins over
    // interdicted, interdicted over inactive). A bed that does not exist
    // answers inactive.
    TStatusLeito GetStatusLeito(int cdQuarto, int leito, const QDateTime &momento);
    bool ExisteQuartoLeito(int cdQuarto, int leito, const QDateTime &momento = {});

    // Whether the item (bed: room and bed; room or sector: VALOR1, VALOR2 -1)
    // has an interdiction of its own covering the moment.
    bool ItemInterditadoNaData(TTipoMovimento tipo, const QDateTime &momento, int valor1, int valor2);
    // Code of the item's open interdiction, or 0.
    int GetCodigoItemInterditado(TTipoMovimento tipo, int valor1, int valor2);

private:
    Connection &m_connection;
};

} // namespace corvalis
