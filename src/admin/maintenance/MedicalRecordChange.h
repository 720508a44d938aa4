#pragma once

#include "data/LookupDefinition.h"

#include <QDate>
#include <QString>

namespace corvalis {

class TFrmConecta;

// Gives one patient a new medical-record number, in the patient register,
// the previous system's admissions and the SUS billing database.
class MedicalRecordChange
{
public:
    struct Patient
    {
        bool found = false;
        bool active = false;
        int code = 0;
        QString name;
        QString number;
        QDate birth;
        QString father;
        QString mother;
        QString document; // CGC
        QString cpf;
    };

    static const QString SameNumber; // "Os números dos prontuários devem ser diferentes, verifique!"

    MedicalRecordChange(TFrmConecta &conecta, int userCode);

    // The screen's "Cliente:" lookup: active patients only.
    static LookupDefinition patientLookup();

    Patient patient(int code);
    // Another patient than `except` who holds the number, or an unfound one.
    Patient holder(const QString &number, int except);
    // The warning that tells who holds the number.
    static QString heldBy(const Patient &holder);

    // Checks the right, that the number differs from the current one and
    // that nobody else holds it, then writes it (formatted). Throws
    // OperacaoRecusada (nothing written) or DatabaseError. The SUS billing
    // database is a second database: when it cannot be reached the main one
    // keeps the new number and the error says so.
    void confirm(int code, const QString &newNumber);

private:
    TFrmConecta &m_conecta;
    int m_userCode;
};

} // namespace corvalis
