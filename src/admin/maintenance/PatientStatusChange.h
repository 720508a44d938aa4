#pragma once

#include "data/LookupDefinition.h"
#include "services/Recusa.h"

#include <optional>

namespace corvalis {

class Connection;

// Activates or deactivates a patient's register. A patient in hospital (or
// back within the return limit) or dead is never deactivated; the check is
// made again with the patient's row locked when the change is written, so an
// admission another workstation makes meanwhile cannot be left with an
// inactive patient.
class PatientStatusChange
{
public:
    explicit PatientStatusChange(Connection &connection);

    // The patient field: inactive patients are what the screen is for, so
    // no active rule, and the screen tells "not found" itself.
    static LookupDefinition patientLookup();
    // The screen's record of the patient (REGISTRO, FL_ATIVO) by REGISTRO.
    static QString recordStatement();

    // Why the patient cannot take the status, if it cannot.
    std::optional<Recusa> refusal(int registro, bool ativo);
    // Writes the status in one transaction. Throws OperacaoRecusada when the
    // patient can no longer take it, DatabaseError on a database failure.
    void confirm(int registro, bool ativo);

private:
    Connection &m_c;
};

} // namespace corvalis
