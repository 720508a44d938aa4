#pragma once

#include "services/Recusa.h"
#include "services/TypedMoment.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvalis {

class Connection;

// Correcting an admission's start (TfrmAlteraDataInternamento) without its
// screen: the admission's DT_INTERNACAO and the moment of its three opening
// movements, in one transaction, recorded in the log since the change is
// monitored. Moving the start earlier needs the first bed free from the new
// start, and the patient in no other stay then.
class CorrectAdmissionDate
{
public:
    CorrectAdmissionDate(Connection &connection, int userCode);

    // The checks of "Confirma" for the new date and time, in order.
    std::optional<Recusa> validate(int internacao, const TypedMoment &novo);
    // Checks again under locks and moves the start; throws OperacaoRecusada
    // or DatabaseError, writing nothing.
    void confirm(int internacao, const TypedMoment &novo);

private:
    std::optional<Recusa> check(int internacao, const QDateTime &novo, const QDateTime &agora);

    Connection &m_c;
    int m_userCode;
};

} // namespace corvalis
