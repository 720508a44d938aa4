#pragma once

#include <QString>

#include <functional>

namespace corvalis {

class Connection;

// Brings every medical-record number to the current eight-digit format and
// counts the numbers that stand for another patient's number too
// (PP_QX_ERRO_LAUDOS). Each patient is written on its own, so an error keeps
// what was already rewritten.
class MedicalRecordCorrection
{
public:
    using Progress = std::function<void(const QString &name, const QString &number)>;

    struct Outcome
    {
        int rewritten = 0;
        // Patients left as they were: formatting their number would give
        // the number of another patient, which only a person can settle.
        int keptDuplicated = 0;
    };

    MedicalRecordCorrection(Connection &connection, int userCode);

    // Rows of PP_QX_ERRO_LAUDOS: every patient whose number is duplicated.
    int problemRows();
    // Checks the right, then rewrites each number not yet eight characters
    // long (patients without a number are left without one). Throws
    // OperacaoRecusada before writing anything, or DatabaseError.
    Outcome reformat(const Progress &progress = {});

private:
    Connection &m_connection;
    int m_userCode;
};

} // namespace corvalis
