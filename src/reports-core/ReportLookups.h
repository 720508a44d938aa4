#pragma once

#include "data/LookupDefinition.h"

namespace corvalis {

// The lookups of the report screens' selection frames: insurers, physicians,
// patients (mothers, in the births report) and admissions.
namespace ReportLookups {

LookupDefinition insurers();
// Physicians by code; `withCpf` adds the CPF to the search list (the period
// reports' selection frames search by it too).
LookupDefinition physicians(bool withCpf = false);
LookupDefinition mothers();
// The admission's patient code and name; the message when not found.
LookupDefinition admissions(const QString &notFound = QStringLiteral("Registro não localizado, verifique!"));
// The key of the form-set configuration: specialties or admission types,
// active ones only, with the screen's information messages.
LookupDefinition specialties();
LookupDefinition admissionTypes();

// The registers the period reports narrow by: every record, by code, with
// a search of the columns named.
LookupDefinition patients(const QStringList &searchColumns = {QStringLiteral("NASCIMENTO"), QStringLiteral("CGC")});
LookupDefinition registerSpecialties();
LookupDefinition cities(bool withState = false);
// Cities where at least one registered patient lives.
LookupDefinition patientCities();
LookupDefinition sectors();
LookupDefinition dischargeTypes();
// Text codes of the unified procedure table.
LookupDefinition procedures();
LookupDefinition diagnoses();

} // namespace ReportLookups

} // namespace corvalis
