#pragma once

#include "data/LookupDefinition.h"

namespace corvalis {

// The code fields of the screens that add data to an admission: its fees
// and its exam requests.
class AdmissionDataLookups
{
public:
    // A fee by code, named with its price; the search lists the fees of the
    // admission's insurer. The insurer's own check is the operation's.
    static LookupDefinition fee(int convenio);
    // An exam by the hospital's internal procedure code; the search lists
    // the exams of the competence for the patient's sex.
    static LookupDefinition exam(const QString &competencia, const QString &sexo);
};

} // namespace corvalis
