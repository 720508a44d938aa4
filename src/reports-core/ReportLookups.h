#pragma once

#include "data/LookupDefinition.h"

namespace corvalis {

// The lookups of the report screens' selection frames: insurers, physicians,
// patients (mothers, in the births report) and admissions.
namespace ReportLookups {

LookupDefinition insurers();
LookupDefinition physicians();
LookupDefinition mothers();
// The admission's patient code and name; the message when not found.
LookupDefinition admissions(const QString &notFound = QStringLiteral("Registro não localizado, verifique!"));
// The key of the form-set configuration: specialties or admission types,
// active ones only, with the screen's information messages.
LookupDefinition specialties();
LookupDefinition admissionTypes();

} // namespace ReportLookups

} // namespace corvalis
