#pragma once

#include "SettingKey.h"

#include <QList>

namespace corvalis {

// The one table of the system's configuration keys, their types and the
// value each reads as while unset. Every reader goes through ConfigStore's
// typed reads with one of these, so no caller decides a default by itself.
struct SystemSettings
{
    // Register codes ("Gerais").
    static const SettingKey DirectorPhysician;
    static const SettingKey SecondaryPhysician;
    static const SettingKey PsychiatrySpecialty;
    static const SettingKey MedicalRecordSequence;
    static const SettingKey EditMedicalRecord;
    static const SettingKey GroupInpatientsBySpecialty;

    // Admissions and printed forms.
    static const SettingKey RequireCardForAllInsurers;
    static const SettingKey PrintFormsAfterAdmission;
    static const SettingKey AdmitDeceasedPatients;
    static const SettingKey FormsByAdmissionType;
    static const SettingKey PrintSusReportAfterAdmission;
    static const SettingKey SusReportCopies;
    static const SettingKey PrintProcedureChangeAfterAdmission;
    static const SettingKey OmitPhysicianOnSusReport;

    // Discharges.
    static const SettingKey ReturnAfterDischargeDays;
    static const SettingKey ProcedureAtDischarge;
    static const SettingKey BirthsAtDischarge;
    static const SettingKey BirthsAfterDischarge;
    static const SettingKey ProceduresAfterDischarge;
    static const SettingKey ChangeAdmissionAfterDischarge;
    static const SettingKey DiagnosisAtDischarge;
    static const SettingKey InfectionControlProcedureAtDischarge;
    static const SettingKey StatisticsAtDischarge;

    // SUS, integrations and keys no screen of this system edits.
    static const SettingKey SusContractedBeds;
    static const SettingKey ExportSus;
    static const SettingKey ExportInfectionControl;
    static const SettingKey HospitalCnes;
    static const SettingKey HospitalProvider;
    static const SettingKey UnifiedTableStructureRun;
    static const SettingKey DefaultUser;
    static const SettingKey IntegratedBilling;
    static const SettingKey PatientRegisterAction;
    static const SettingKey ConnectSigtap;
    static const SettingKey ConnectSisaih00;
    static const SettingKey ConnectSisaih01;
    static const SettingKey ConnectSisaih99;
    static const SettingKey ConnectBpa;

    // The HL7 feed of movements to other systems: off until switched on;
    // the peers as "host:port events charset" entries, one per line; how
    // many days a message every peer acknowledged stays in the outbox (a
    // number not above 0 reads as the default, 90).
    static const SettingKey Hl7Enabled;
    static const SettingKey Hl7Peers;
    static const SettingKey Hl7KeepDeliveredDays;

    static const QList<SettingKey> &all();
    // The entry of a stored name (case as stored: upper), or null.
    static const SettingKey *find(const QString &name);
};

} // namespace corvalis
