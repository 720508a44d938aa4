#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace corvalis {

// What one ADT message tells about an admission and its patient, as it
// stands after the movement that sends it.
struct Hl7Visit
{
    int admission = 0;
    // Patient.
    QString medicalRecord;
    QString name;
    QDate birthDate;
    QString sex; // as registered ("M", "F", "MASCULINO"...)
    QString mother;
    QString cpf;
    QString susCard;
    // Stay.
    int sector = 0;
    int room = 0;
    int bed = 0;
    int priorSector = 0; // the location before a transfer; 0 when none
    int priorRoom = 0;
    int priorBed = 0;
    int specialty = 0;
    int admissionType = 0; // CD_TIPO_INTERNAMENTO, 0 when none
    int accommodation = 0; // the room's kind (ward, private...), 0 when none
    QString accommodationName;
    QString physicianCrm;
    QString physicianName;
    QString physicianCouncil; // "CRM"
    int insurer = 0;
    QString insurerName;
    QString insuranceCard;
    QDateTime admitted;
    QDateTime discharged; // null while in hospital
    int dischargeType = 0;
    bool death = false;
    QString dischargedTo; // the institution of a transfer discharge
};

} // namespace corvalis
