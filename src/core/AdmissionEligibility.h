#pragma once

#include <QString>

namespace corvalis {

class Connection;

// Whether a patient may be admitted now: the one rule the admission and the
// patient register (when it sends the patient on to the admission) share.
// A patient in hospital may not; a deceased one only when the configuration
// lets admissions be typed over a death record (FL_IGNORA_DATA_INTERNA_RETROATIVO);
// a patient discharged less than the readmission limit ago may, but the
// register asks first, since a return of the discharge is likelier.
class AdmissionEligibility
{
public:
    enum class Verdict {
        Eligible,
        InHospital,
        Deceased,
        RecentDischarge, // eligible, after the clerk says it is a new admission
    };

    struct Answer
    {
        Verdict verdict = Verdict::Eligible;
        int daysSinceDischarge = 0; // RecentDischarge only
        int returnLimitDays = 0;

        bool refused() const { return verdict == Verdict::InHospital || verdict == Verdict::Deceased; }
        // The refusal's text, empty when the patient may be admitted.
        QString message() const;
        // The question the register asks about a recent discharge.
        QString recentDischargeQuestion() const;
    };

    static const QString RecentDischargeTitle; // "Paciente com alta dentro do limite!"

    explicit AdmissionEligibility(Connection &connection);

    // withReturnLimit: also tell a recent discharge apart (the register
    // does; the admission itself admits such a patient).
    Answer check(int patient, bool withReturnLimit = false);

private:
    Connection &m_connection;
};

} // namespace corvalis
