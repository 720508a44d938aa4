/*
 * Defines each configuration key with its stored name, its read type and the text it reads as
 * while unset, and lists them in one table that find searches. The keys are namespace-scope
 * constants of this file, and all() copies them into a function-local static list on its first
 * call. That list is therefore complete only when these constants were initialised before the
 * first call to all().
 */
#include "SystemSettings.h"

namespace corvalis {

using T = SettingType;

// Code keys read as 0, meaning no register, while unset or while the stored text is not a number
// above 0.
const SettingKey SystemSettings::DirectorPhysician {"FL_MEDICO_PRINCIPAL", T::Code, "0"};
const SettingKey SystemSettings::SecondaryPhysician {"FL_MEDICO_SECUNDARIO", T::Code, "0"};
const SettingKey SystemSettings::PsychiatrySpecialty {"FL_ESP_PSIQUIATRIA", T::Code, "0"};
// Text keys with an empty unset value read as empty until something is stored.
const SettingKey SystemSettings::MedicalRecordSequence {"FL_NUM_PRONTUARIO", T::Text, ""};
const SettingKey SystemSettings::EditMedicalRecord {"FL_EDITA_PRONTUARIO", T::Flag, "F"};
const SettingKey SystemSettings::GroupInpatientsBySpecialty {"FL_AGRUPA_ESPECIALIDADE_F11", T::Flag, "F"};

// One of three flags here that read as on while unset; DiagnosisAtDischarge and
// InfectionControlProcedureAtDischarge are the other two.
const SettingKey SystemSettings::RequireCardForAllInsurers {"FL_EXIGE_NR_CARTAO_TODOS_CONVENIOS", T::Flag, "T"};
const SettingKey SystemSettings::PrintFormsAfterAdmission {"FL_GERAR_IMPRESSOS_POS_INTERNACAO", T::Flag, "F"};
const SettingKey SystemSettings::AdmitDeceasedPatients {"FL_IGNORA_DATA_INTERNA_RETROATIVO", T::Flag, "F"};
const SettingKey SystemSettings::FormsByAdmissionType {"FL_IMPRESSOS_TIPO_INTERNAMENTO", T::Flag, "F"};
const SettingKey SystemSettings::PrintSusReportAfterAdmission {"FL_IMPRIME_LAUDO_SUS_POS_INTERNACAO", T::Flag, "F"};
// A Number key: numberUnset turns "2" into 2 copies, used while nothing is stored or the stored
// text is not a whole number.
const SettingKey SystemSettings::SusReportCopies {"FL_NR_COPIA_LAUDO_SUS_POS_INTERNACAO", T::Number, "2"};
const SettingKey SystemSettings::PrintProcedureChangeAfterAdmission {"FL_IMPRIME_LAUDO_SUS_MUD_PROC_POS_INTERNACAO",
                                                                     T::Flag, "F"};
const SettingKey SystemSettings::OmitPhysicianOnSusReport {"FL_SUPRIMIR_MEDICO_LAUDO_SUS", T::Flag, "F"};

// The return screen works with five days while nothing is stored; the
// configuration screen has always shown such a database as 0, and saving
// it unchanged stores 0 on purpose.
const SettingKey SystemSettings::ReturnAfterDischargeDays {"FL_QT_DIAS_RETORNO_ALTA", T::Number, "5", "0"};
const SettingKey SystemSettings::ProcedureAtDischarge {"FL_PROCEDIMENTO_ALTA", T::Flag, "F"};
const SettingKey SystemSettings::BirthsAtDischarge {"FL_PARTOS_ALTA", T::Flag, "F"};
const SettingKey SystemSettings::BirthsAfterDischarge {"FL_PARTOS_POS_ALTA", T::Flag, "F"};
const SettingKey SystemSettings::ProceduresAfterDischarge {"FL_PROCEDIMENTOS_POS_ALTA", T::Flag, "F"};
const SettingKey SystemSettings::ChangeAdmissionAfterDischarge {"FL_ALTERA_MEDICO_INT_APOS_ALTA", T::Flag, "F"};
const SettingKey SystemSettings::DiagnosisAtDischarge {"FL_ALTA_CID1", T::Flag, "T"};
const SettingKey SystemSettings::InfectionControlProcedureAtDischarge {"FL_ALTA_PROC_CIH", T::Flag, "T"};
const SettingKey SystemSettings::StatisticsAtDischarge {"FL_ESTATISTICA_ALTA_INT", T::Flag, "F"};

// Unset reads as 0 contracted beds.
const SettingKey SystemSettings::SusContractedBeds {"FL_NR_LEITOS_CONTRATADOS_SUS", T::Number, "0"};
const SettingKey SystemSettings::ExportSus {"FL_EXPORTA_SUS", T::Flag, "F"};
const SettingKey SystemSettings::ExportInfectionControl {"FL_EXPORTA_CIH", T::Flag, "F"};
const SettingKey SystemSettings::HospitalCnes {"FL_CNES_HOSPITAL", T::Text, ""};
const SettingKey SystemSettings::HospitalProvider {"FL_MEDICO_HOSPITAL", T::Code, "0"};
const SettingKey SystemSettings::UnifiedTableStructureRun {"FL_META_TABELA_UNIFICADA", T::Flag, "F"};
const SettingKey SystemSettings::DefaultUser {"FL_QX_USER", T::Code, "0"};
const SettingKey SystemSettings::IntegratedBilling {"FL_FATURAMENTO_INTEGRADO", T::Flag, "F"};
// A Number key whose unset value is 0; what each number does is left to the key's readers.
const SettingKey SystemSettings::PatientRegisterAction {"FL_ACAO_CADASTRO_CLIENTE", T::Number, "0"};
const SettingKey SystemSettings::ConnectSigtap {"FL_CONN_SIGTAP", T::Flag, "F"};
const SettingKey SystemSettings::ConnectSisaih00 {"FL_CONN_SISAIH00", T::Flag, "F"};
const SettingKey SystemSettings::ConnectSisaih01 {"FL_CONN_SISAIH01", T::Flag, "F"};
const SettingKey SystemSettings::ConnectSisaih99 {"FL_CONN_SISAIH99", T::Flag, "F"};
const SettingKey SystemSettings::ConnectBpa {"FL_CONN_BPA", T::Flag, "F"};
const SettingKey SystemSettings::Hl7Enabled {"FL_HL7_ATIVO", T::Flag, "F"};
const SettingKey SystemSettings::Hl7Peers {"FL_HL7_DESTINOS", T::Text, ""};
// Unset reads as 90 days.
const SettingKey SystemSettings::Hl7KeepDeliveredDays {"FL_HL7_DIAS_GUARDA", T::Number, "90"};

// The list holds copies of the constants above in this order. A key defined above but left out of
// this list is unknown to all() and to find().
const QList<SettingKey> &SystemSettings::all()
{
    static const QList<SettingKey> table = {
        DirectorPhysician,
        SecondaryPhysician,
        PsychiatrySpecialty,
        MedicalRecordSequence,
        EditMedicalRecord,
        GroupInpatientsBySpecialty,
        RequireCardForAllInsurers,
        PrintFormsAfterAdmission,
        AdmitDeceasedPatients,
        FormsByAdmissionType,
        PrintSusReportAfterAdmission,
        SusReportCopies,
        PrintProcedureChangeAfterAdmission,
        OmitPhysicianOnSusReport,
        ReturnAfterDischargeDays,
        ProcedureAtDischarge,
        BirthsAtDischarge,
        BirthsAfterDischarge,
        ProceduresAfterDischarge,
        ChangeAdmissionAfterDischarge,
        DiagnosisAtDischarge,
        InfectionControlProcedureAtDischarge,
        StatisticsAtDischarge,
        SusContractedBeds,
        ExportSus,
        ExportInfectionControl,
        HospitalCnes,
        HospitalProvider,
        UnifiedTableStructureRun,
        DefaultUser,
        IntegratedBilling,
        PatientRegisterAction,
        ConnectSigtap,
        ConnectSisaih00,
        ConnectSisaih01,
        ConnectSisaih99,
        ConnectBpa,
        Hl7Enabled,
        Hl7Peers,
        Hl7KeepDeliveredDays,
    };
    return table;
}

const SettingKey *SystemSettings::find(const QString &name)
{
    // The name is trimmed and upper-cased before the comparison, so " fl_qx_user " finds
    // DefaultUser. A name that is not in all() gives null. The pointer points into the static list
    // and stays valid for the life of the program.
    const QString wanted = name.trimmed().toUpper();
    for (const SettingKey &key : all())
        if (key.key() == wanted)
            return &key;
    return nullptr;
}

} // namespace corvalis
