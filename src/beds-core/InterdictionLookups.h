#pragma once

#include "data/LookupDefinition.h"

namespace corvalis {

// The sector fields of the two interdiction screens.
class InterdictionLookups
{
public:
    // Starting: active sectors.
    static LookupDefinition sector();
    // Ending: the search lists the sectors with an open interdiction.
    static LookupDefinition interdictedSector();
};

} // namespace corvalis
