#pragma once

#include "Hl7Event.h"

#include <QDateTime>
#include <QString>

namespace corvalis {

class Connection;

// Writes the ADT message of a movement into the outbox (INT_HL7_SAIDA), in
// the transaction that writes the movement: the movement's operation calls it
// after its own writes and before it commits, so a failure of either undoes
// both. Nothing is written while the feed is switched off.
//
// The emergency-care moves call it with Hl7Event::InpatientToOutpatient
// (to emergency care) and Hl7Event::OutpatientToInpatient (back).
class Hl7Outbox
{
public:
    explicit Hl7Outbox(Connection &connection, int userCode = 0);

    // Answers the message's ID, 0 when the feed is off or the admission does
    // not exist. The moment is when the movement took effect (now when null).
    int record(Hl7Event event, int admission, const QDateTime &eventMoment = {});

    // The message control id of an outbox ID; unique in the database.
    static QString controlId(int id);

private:
    Connection &m_c;
    int m_userCode;
};

} // namespace corvalis
