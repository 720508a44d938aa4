#pragma once

#include "data/LookupDefinition.h"

namespace corvalis {

// The lookups of the report screens' selection frames: insurers, physicians,
// patients (mothers, in the births report) and admissions.
namespace ReportLookups {

LookupDefinition insurers();
LookupDefinition physicians();
LookupDefinition mothers();
LookupDefinition admissions();

} // namespace ReportLookups

} // namespace corvalis
