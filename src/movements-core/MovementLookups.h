#pragma once

#include "data/LookupDefinition.h"

namespace corvalis {

// The code fields of the movement screens (admission, discharge, its
// correction, return, transfer): what each looks up and lists behind F6.
class MovementLookups
{
public:
    // An admission by its code, named by its patient.
    static LookupDefinition admission();
    // Admission.
    static LookupDefinition patient();
    static LookupDefinition inpatientPhysician();
    static LookupDefinition admissionSector();
    static LookupDefinition admissionType();
    // Discharge.
    static LookupDefinition dischargePhysician();
    // A diagnosis field: the patient's opposite sex and the codes the field may
    // not repeat narrow its search list.
    static LookupDefinition cid(const QString &sexoOposto, const QString &excluido1, const QString &excluido2);
    // The secondary diagnosis of an injury: its search lists only external
    // causes (codes beginning with V, W, X or Y) other than the principal,
    // and opens with the list shown.
    static LookupDefinition externalCauseCid(const QString &sexoOposto, const QString &principal);
    static LookupDefinition procedure(const QString &sexoOposto, const QString &cid1, const QString &competencia);
    // Correction after discharge.
    static LookupDefinition physician();
    static LookupDefinition insurer();
    static LookupDefinition specialty();
    // The reasons of discharge, with the general messages: each screen sets
    // its own (the correction tells them itself, the inactive one with a
    // title of its own).
    static LookupDefinition dischargeType();
    // Return.
    static LookupDefinition returnPhysician();
    // The search lists the sectors that have a free bed now.
    static LookupDefinition sectorWithFreeBeds();
    // Destination of a transfer out.
    static LookupDefinition state();
    // The cities of the chosen state.
    static LookupDefinition city(const QString &uf);
};

} // namespace corvalis
