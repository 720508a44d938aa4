#include "ConfiguracaoInternacao.h"

#include "auth/AccessRights.h"
#include "db/Connection.h"
#include "services/ConfigStore.h"
#include "services/KeyGenerator.h"
#include "services/MedicalRecordNumbers.h"
#include "services/SystemSettings.h"

#include <QRegularExpression>

namespace corvalis {

namespace {

QString codigoTexto(int code)
{
    return code > 0 ? QString::number(code) : QString();
}

} // namespace

int ConfiguracaoInternacao::numero(const QString &text, int padrao)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : padrao;
}

ConfiguracaoInternacao ConfiguracaoInternacao::carregar(Connection &connection)
{
    using S = SystemSettings;
    ConfigStore store(connection);
    // Numbers show what the screen has always shown for an unset key.
    auto number
        = [&store](const SettingKey &key) { return numero(store.stored(key), key.unsetOnScreenText().toInt()); };

    ConfiguracaoInternacao c;
    c.medicoPrincipal = store.code(S::DirectorPhysician);
    c.medicoSecundario = store.code(S::SecondaryPhysician);
    c.especialidadePsiquiatria = store.code(S::PsychiatrySpecialty);
    c.sequenciaInicial = MedicalRecordNumbers::FormataNR_PRONTUARIO(
        QString::number(KeyGenerator(connection).valorAtual(QStringLiteral("GEN_EMPRESA_PRONTUARIO"))));
    c.editaProntuario = store.flag(S::EditMedicalRecord);
    c.exportaSus = store.flag(S::ExportSus);
    c.exportaCih = store.flag(S::ExportInfectionControl);
    c.procedimentoAlta = store.flag(S::ProcedureAtDischarge);
    c.partosAlta = store.flag(S::BirthsAtDischarge);
    c.gerarImpressosPosInternacao = store.flag(S::PrintFormsAfterAdmission);
    c.qtDiasRetornoAlta = number(S::ReturnAfterDischargeDays);
    c.imprimeLaudoSus = store.flag(S::PrintSusReportAfterAdmission);
    c.imprimeLaudoSusMudancaProcedimento = store.flag(S::PrintProcedureChangeAfterAdmission);
    c.partosPosAlta = store.flag(S::BirthsAfterDischarge);
    c.procedimentosPosAlta = store.flag(S::ProceduresAfterDischarge);
    c.alteraMedicoAposAlta = store.flag(S::ChangeAdmissionAfterDischarge);
    c.ignoraDataInternaRetroativo = store.flag(S::AdmitDeceasedPatients);
    c.impressosTipoInternamento = store.flag(S::FormsByAdmissionType);
    c.suprimirMedicoLaudoSus = store.flag(S::OmitPhysicianOnSusReport);
    c.leitosSusContratados = number(S::SusContractedBeds);
    c.copiasLaudoSus = number(S::SusReportCopies);
    c.altaCid1 = store.flag(S::DiagnosisAtDischarge);
    c.altaProcCih = store.flag(S::InfectionControlProcedureAtDischarge);
    c.exigeCartaoTodosConvenios = store.flag(S::RequireCardForAllInsurers);
    c.agrupaEspecialidadeF11 = store.flag(S::GroupInpatientsBySpecialty);
    c.estatisticaAltaInt = store.flag(S::StatisticsAtDischarge);
    return c;
}

void ConfiguracaoInternacao::gravar(Connection &connection, int userCode) const
{
    using S = SystemSettings;
    Transaction transaction(connection);
    gravarValores(connection, userCode);
    ConfigStore store(connection);
    store.setFlag(S::DiagnosisAtDischarge, altaCid1);
    store.setFlag(S::InfectionControlProcedureAtDischarge, altaProcCih);
    store.setFlag(S::RequireCardForAllInsurers, exigeCartaoTodosConvenios);
    store.setFlag(S::GroupInpatientsBySpecialty, agrupaEspecialidadeF11);
    store.setFlag(S::StatisticsAtDischarge, estatisticaAltaInt);
    transaction.commit();
}

void ConfiguracaoInternacao::gravarValores(Connection &connection, int userCode) const
{
    using S = SystemSettings;
    AccessRights(connection, userCode).require(AccessRights::Right::SystemSettings);
    ConfigStore store(connection);
    Transaction transaction(connection);
    store.set(S::DirectorPhysician, codigoTexto(medicoPrincipal));
    store.set(S::SecondaryPhysician, codigoTexto(medicoSecundario));
    store.set(S::PsychiatrySpecialty, codigoTexto(especialidadePsiquiatria));
    store.set(S::MedicalRecordSequence,
              MedicalRecordNumbers::FormataNR_PRONTUARIO(
                  sequenciaInicial.trimmed().contains(QRegularExpression(QStringLiteral("\\d")))
                      ? sequenciaInicial
                      : QStringLiteral("0")));
    store.setFlag(S::EditMedicalRecord, editaProntuario);
    store.setFlag(S::ExportSus, exportaSus);
    store.setFlag(S::ExportInfectionControl, exportaCih);
    store.setFlag(S::ProcedureAtDischarge, procedimentoAlta);
    store.setFlag(S::BirthsAtDischarge, partosAlta);
    store.setFlag(S::PrintFormsAfterAdmission, gerarImpressosPosInternacao);
    store.set(S::ReturnAfterDischargeDays, QString::number(qtDiasRetornoAlta));
    store.setFlag(S::PrintSusReportAfterAdmission, imprimeLaudoSus);
    store.setFlag(S::PrintProcedureChangeAfterAdmission, imprimeLaudoSusMudancaProcedimento);
    store.setFlag(S::BirthsAfterDischarge, partosPosAlta);
    store.setFlag(S::ProceduresAfterDischarge, procedimentosPosAlta);
    store.setFlag(S::ChangeAdmissionAfterDischarge, alteraMedicoAposAlta);
    store.setFlag(S::AdmitDeceasedPatients, ignoraDataInternaRetroativo);
    store.setFlag(S::FormsByAdmissionType, impressosTipoInternamento);
    store.setFlag(S::OmitPhysicianOnSusReport, suprimirMedicoLaudoSus);
    store.set(S::SusContractedBeds, QString::number(leitosSusContratados));
    store.set(S::SusReportCopies, QString::number(copiasLaudoSus));
    transaction.commit();
}

} // namespace corvalis
