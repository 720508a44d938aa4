#pragma once

#include <QDateTime>
#include <QList>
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
    // An interval during which an admission held a bed.
    struct Stay
    {
        int admission = 0;
        int patient = 0;
        int room = 0;
        int bed = 0;
        QDateTime start;
        QDateTime end; // invalid: still there
    };

    explicit MovementHistoryCheck(Connection &connection);

    // The bed history, worked out here from the admissions, their movements
    // and their events, independently of the record of stays: an admission
    // is in its bed from the movement into it until its next room-and-bed
    // movement, and only while in hospital: from the admission to each
    // discharge, and from each return to the next discharge.
    QList<Stay> computedStays();

    // What must hold after any scenario: no bed holds two stays at any
    // moment; no patient has two stays at any moment; no open admission's
    // latest event is a discharge; and the record of stays says what the
    // rows say.
    QString historyHolds();

    // No bed ever held two admissions at once.
    QString leitosNuncaCompartilhados();
    // No patient was ever in hospital twice at once.
    QString patientsNeverTwice();
    // INT_INTERNAMENTOS_ESTADIA holds exactly the computed stays.
    QString stayRecordMatches();
    // Every admission, discharge, return and cancellation is whole.
    QString operacoesInteiras();
    // After the owed SUS changes are applied: the main database calls an
    // admission exported exactly when the SUS database holds its account.
    QString exportacaoConcorda(Connection &sus);

private:
    Connection &m_c;
};

} // namespace corvalis::test
