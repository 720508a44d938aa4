#pragma once

#include <QString>

namespace corvalis {
class Connection;
}

namespace corvalis::test {

// What must hold of the admission tables whatever the workstations did, or
// however they were stopped. Each answers an empty text when it holds, else
// what broke it.
class MovementHistoryCheck
{
public:
    explicit MovementHistoryCheck(Connection &connection);

    // No bed ever held two admissions at once. An admission is in its bed
    // from the movement into it until its next room-and-bed movement, and
    // only while in hospital: from the admission to each discharge, and from
    // each return to the next discharge.
    QString leitosNuncaCompartilhados();
    // Every admission, discharge, return and cancellation is whole.
    QString operacoesInteiras();
    // After the owed SUS changes are applied: the main database calls an
    // admission exported exactly when the SUS database holds its account.
    QString exportacaoConcorda(Connection &sus);

private:
    Connection &m_c;
};

} // namespace corvalis::test
