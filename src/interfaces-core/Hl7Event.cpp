/*
 * Maps each Hl7Event to its ADT trigger code; Hl7Message puts that code into MSH-9 and EVN-1.
 */
#include "Hl7Event.h"

namespace corvalis::Hl7Events {

QString code(Hl7Event event)
{
    switch (event) {
    case Hl7Event::Admit:
        return QStringLiteral("A01");
    case Hl7Event::Transfer:
        return QStringLiteral("A02");
    case Hl7Event::Discharge:
        return QStringLiteral("A03");
    case Hl7Event::OutpatientToInpatient:
        return QStringLiteral("A06");
    case Hl7Event::InpatientToOutpatient:
        return QStringLiteral("A07");
    case Hl7Event::UpdateVisit:
        return QStringLiteral("A08");
    case Hl7Event::CancelAdmit:
        return QStringLiteral("A11");
    case Hl7Event::CancelDischarge:
        return QStringLiteral("A13");
    case Hl7Event::ChangeAttendingDoctor:
        return QStringLiteral("A54");
    }
    // This line is reached only for a value outside the enumeration, such as an integer cast to
    // Hl7Event, and gives an empty code.
    return {};
}

} // namespace corvalis::Hl7Events
