#pragma once

#include "services/Recusa.h"

#include <QString>

#include <stdexcept>

namespace corvalis {

// An admission operation found, inside its own transaction, that what the
// screen checked no longer holds (another workstation took the bed a moment
// ago, the patient was admitted elsewhere). Nothing was written; the screen
// shows the message and moves the focus as it does for its own check.
class AdmissionRefused : public std::runtime_error
{
public:
    enum class Field { Patient, Sector, Room, Bed, Date, Other };

    AdmissionRefused(const QString &message, Field field);

    const QString &message() const { return m_message; }
    Field field() const { return m_field; }
    // As the screen shows it: the patient's refusals focus the step's
    // button, the date's the date field, the others the room field.
    Recusa recusa(const QString &titulo) const;

private:
    QString m_message;
    Field m_field;
};

} // namespace corvalis
