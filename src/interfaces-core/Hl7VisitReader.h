#pragma once

#include "Hl7Visit.h"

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

private:
    Connection &m_c;
};

} // namespace corvalis
