#pragma once

#include <QString>

namespace corvalis {

class Connection;

// Reads diagnoses (CID-10) and procedures from the SUS unified procedure
// table as the admission screens need them. A row is in force when the
// newest import brought it (FL_STATUS "T"); a code that only older
// competences still hold has been deactivated by the SUS.
class UnifiedTableCodes
{
public:
    struct Cid
    {
        bool found = false;
        bool active = false; // in the newest import
        QString name;
        QString sex; // "M", "F", "I" (either) or empty
    };

    struct Procedure
    {
        bool found = false;
        bool active = false; // in the competence asked for
        QString name;
        QString sex;
        double minimumAgeMonths = 0;
        double maximumAgeMonths = 0;
    };

    explicit UnifiedTableCodes(Connection &connection);

    // "yyyymm" of the newest import, or empty before any.
    QString competenceInForce();

    // A CID by code; `excluded` is a code the field may not repeat.
    Cid cid(const QString &code, const QString &excluded = {});
    // A procedure billed under a CID in a competence. Found but not active:
    // the competence no longer has the procedure, an older one related it
    // to the CID. Without a CID, the procedure alone in the competence.
    Procedure procedure(const QString &code, const QString &cid, const QString &competence);

    // Names for listings and exports: the one in force, else the newest.
    QString cidName(const QString &code);
    QString procedureName(const QString &code);

    // Whether a row meant for one sex fits the patient's (first letter of
    // the register's sex). Rows for either sex are "I" (CID) or begin with
    // "I" or "N" (procedure).
    static bool cidFitsSex(const QString &cidSex, const QString &patientLetter);
    static bool procedureFitsSex(const QString &procedureSex, const QString &patientLetter);
    // Whole years of the patient against the procedure's limits in months,
    // each end truncated to whole years and included.
    static bool fitsAge(int ageYears, double minimumMonths, double maximumMonths);

private:
    Procedure procedureWithoutCid(const QString &code, const QString &competence);

    Connection &m_c;
};

} // namespace corvalis
