#pragma once

#include <QString>

#include <functional>

namespace corvalis {

class Connection;

// Rewrites every patient's five telephone numbers in one format: digits
// only; eight digits get the hospital's area code in front; ten digits are
// written "(dd)dddd-dddd"; no digits gives an empty number. A number of any
// other length (an eleven-digit mobile number, a typing slip) is kept as it
// was, so nothing is lost.
class TelephoneCorrection
{
public:
    // One patient of the pass (for the status line) and how far it got.
    using Progress = std::function<void(int done, int total, int code, const QString &name)>;

    struct Outcome
    {
        int patients = 0; // read
        int changed = 0; // rows rewritten
    };

    TelephoneCorrection(Connection &connection, int userCode);

    // The area code: the first two digits of the hospital's telephone when it
    // has one (ten digits or more), else empty.
    static QString areaCode(const QString &hospitalTelephone);
    static QString corrected(const QString &stored, const QString &areaCode);

    // Checks the right, reads every patient and writes the changed ones in
    // one transaction with their log entry. Throws OperacaoRecusada or
    // DatabaseError (nothing written).
    Outcome run(const Progress &progress = {});

private:
    Connection &m_connection;
    int m_userCode;
};

} // namespace corvalis
