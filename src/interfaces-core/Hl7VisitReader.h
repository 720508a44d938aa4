#pragma once

#include "Hl7Visit.h"

#include "db/RowSet.h"

namespace corvalis {

class Connection;

// Reads what a message tells about an admission, inside the caller's
// transaction, so that it sees the movement being written.
class Hl7VisitReader
{
public:
    explicit Hl7VisitReader(Connection &connection);

    // Empty admission code (0) when the admission does not exist.
    Hl7Visit read(int admission, bool withPriorLocation);

    // The visit in a row with the columns of PP_INT_HL7_VISITA (which
    // PP_INT_HL7_PREPARA answers too); empty when the row has no admission.
    static Hl7Visit fromRow(const RowSet &rows, int row, int admission, bool withPriorLocation);

private:
    Connection &m_c;
};

} // namespace corvalis
