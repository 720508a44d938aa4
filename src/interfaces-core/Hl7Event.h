#pragma once

#include <QString>

namespace corvalis {

// The ADT trigger events the movements send.
enum class Hl7Event {
    Admit, // A01
    Transfer, // A02: sector, room or bed
    Discharge, // A03, also by death or to another institution
    OutpatientToInpatient, // A06: back from emergency care
    InpatientToOutpatient, // A07: to emergency care
    UpdateVisit, // A08: insurer, specialty, corrections
    CancelAdmit, // A11
    CancelDischarge, // A13: return after discharge
    ChangeAttendingDoctor, // A54
};

namespace Hl7Events {

// "A01", "A02"...
QString code(Hl7Event event);

} // namespace Hl7Events

} // namespace corvalis
