/*
 * Loads and stores the admission settings screen's values through one table of bindings. Each
 * binding pairs a setting key with a member pointer to a flag or a number of
 * ConfiguracaoInternacao. load() reads each key in that table, then takes the HL7 peers text from
 * the settings and the medical-record sequence from a key generator. saveValues() checks the
 * user's right and the peers text, then writes the peers, every unbound binding and the sequence
 * in one transaction. save() calls saveValues() and then writes the bound boxes' flags before it
 * commits.
 */
#include "ConfiguracaoInternacao.h"

#include "Hl7Peer.h"
#include "auth/AccessRights.h"
#include "db/Connection.h"
#include "services/ConfigStore.h"
#include "services/KeyGenerator.h"
#include "services/MedicalRecordNumbers.h"
#include "services/OperacaoRecusada.h"
#include "services/SystemSettings.h"

#include <QRegularExpression>

namespace corvalis {

namespace {

using C = ConfiguracaoInternacao;
using S = SystemSettings;

// The screen's values and the keys that hold them, in the order they are
// loaded and written. Bound boxes are written by save() only: the screen
// stores them through its boxes.
struct Binding
{
    // Each entry in the table sets exactly one of flag and number. load() and write() test flag
    // first and use number otherwise.
    const SettingKey *key;
    bool C::*flag = nullptr;
    int C::*number = nullptr;
    // Marks the boxes the screen stores itself: saveValues() skips them, and save() writes only
    // them after saveValues().
    bool bound = false;
};

const QList<Binding> &bindings()
{
    // Built on the first call and shared by every load and save. Its order is also the order in
    // which saveValues() writes.
    static const QList<Binding> list = {
        {&S::DirectorPhysician, nullptr, &C::medicoPrincipal},
        {&S::SecondaryPhysician, nullptr, &C::medicoSecundario},
        {&S::PsychiatrySpecialty, nullptr, &C::especialidadePsiquiatria},
        {&S::EditMedicalRecord, &C::editaProntuario},
        {&S::ExportSus, &C::exportaSus},
        {&S::ExportInfectionControl, &C::exportaCih},
        {&S::ProcedureAtDischarge, &C::procedimentoAlta},
        {&S::BirthsAtDischarge, &C::partosAlta},
        {&S::PrintFormsAfterAdmission, &C::gerarImpressosPosInternacao},
        {&S::ReturnAfterDischargeDays, nullptr, &C::qtDiasRetornoAlta},
        {&S::PrintSusReportAfterAdmission, &C::imprimeLaudoSus},
        {&S::PrintProcedureChangeAfterAdmission, &C::imprimeLaudoSusMudancaProcedimento},
        {&S::BirthsAfterDischarge, &C::partosPosAlta},
        {&S::ProceduresAfterDischarge, &C::procedimentosPosAlta},
        {&S::ChangeAdmissionAfterDischarge, &C::alteraMedicoAposAlta},
        {&S::AdmitDeceasedPatients, &C::ignoraDataInternaRetroativo},
        {&S::FormsByAdmissionType, &C::impressosTipoInternamento},
        {&S::OmitPhysicianOnSusReport, &C::suprimirMedicoLaudoSus},
        {&S::SusContractedBeds, nullptr, &C::leitosSusContratados},
        {&S::SusReportCopies, nullptr, &C::copiasLaudoSus},
        {&S::Hl7Enabled, &C::enviaHl7},
        {&S::Hl7KeepDeliveredDays, nullptr, &C::diasGuardaHl7},
        {&S::DiagnosisAtDischarge, &C::altaCid1, nullptr, true},
        {&S::InfectionControlProcedureAtDischarge, &C::altaProcCih, nullptr, true},
        {&S::RequireCardForAllInsurers, &C::exigeCartaoTodosConvenios, nullptr, true},
        {&S::GroupInpatientsBySpecialty, &C::agrupaEspecialidadeF11, nullptr, true},
        {&S::StatisticsAtDischarge, &C::estatisticaAltaInt, nullptr, true},
    };
    return list;
}

void write(ConfigStore &config, const Binding &b, const C &c)
{
    // A Code key gets empty text when its value is 0 or less, so "no code" is stored as unset and
    // not as "0". Other numbers are stored as their digits, e.g. copiasLaudoSus 2 becomes "2".
    if (b.flag)
        config.setFlag(*b.key, c.*b.flag);
    else if (b.key->type == SettingType::Code)
        config.set(*b.key, c.*b.number > 0 ? QString::number(c.*b.number) : QString());
    else
        config.set(*b.key, QString::number(c.*b.number));
}

} // namespace

int ConfiguracaoInternacao::number(const QString &text, int padrao)
{
    bool ok = false;
    // Surrounding spaces are ignored, so " 15 " gives 15. Empty text, "abc" or a value out of
    // int's range fails the conversion and gives padrao.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : padrao;
}

ConfiguracaoInternacao ConfiguracaoInternacao::load(Connection &connection)
{
    ConfigStore config(connection);
    ConfiguracaoInternacao c;
    for (const Binding &b : bindings()) {
        // Flags and codes come straight from the store. Other numbers read the stored text, and an
        // unset or unreadable value falls back to the key's on-screen default (0 when that text is
        // not a number).
        if (b.flag)
            c.*b.flag = config.flag(*b.key);
        else if (b.key->type == SettingType::Code)
            c.*b.number = config.code(*b.key);
        else // numbers show what the screen has always shown for an unset key
            c.*b.number = number(config.stored(*b.key), b.key->unsetOnScreenText().toInt());
    }
    c.destinosHl7 = config.text(S::Hl7Peers);
    // The sequence is not read from the settings table: it is the generator's current value,
    // formatted like a medical-record number.
    c.sequenciaInicial = MedicalRecordNumbers::FormataNR_PRONTUARIO(
        QString::number(KeyGenerator(connection).currentValue(QStringLiteral("GEN_EMPRESA_PRONTUARIO"))));
    return c;
}

void ConfiguracaoInternacao::save(Connection &connection, int userCode) const
{
    // Anything saveValues() refuses (the right, or the peers text) throws before commit() is
    // reached, and before any bound box is written.
    Transaction transaction(connection);
    saveValues(connection, userCode);
    ConfigStore config(connection);
    for (const Binding &b : bindings()) {
        if (b.bound)
            write(config, b, *this);
    }
    transaction.commit();
}

QString ConfiguracaoInternacao::problemaDestinosHl7(const QString &destinos)
{
    // The settings table holds up to 1000 characters a value.
    if (destinos.trimmed().size() > 1000)
        return QStringLiteral("A lista de destinos HL7 passa de 1000 caracteres, verifique!");
    QString problema;
    // Only the problem text that parse() reports is used; when it stays empty, the peers text is
    // accepted.
    Hl7Peer::parse(destinos, &problema);
    if (problema.isEmpty())
        return {};
    return QStringLiteral("O destino HL7 \"%1\" é inválido.\r\nInforme servidor:porta, os eventos (A01,A02... ou *) "
                          "e o conjunto de caracteres (UTF-8 ou ISO-8859-1), verifique!")
        .arg(problema);
}

void ConfiguracaoInternacao::saveValues(Connection &connection, int userCode) const
{
    // The right is checked before the peers text, so a user without it is refused even when the
    // text is also bad.
    AccessRights(connection, userCode).require(AccessRights::Right::SystemSettings);
    if (const QString problema = problemaDestinosHl7(destinosHl7); !problema.isEmpty())
        throw OperacaoRecusada(Recusa::warning(problema, Recusa::Campo::Nenhum));
    ConfigStore config(connection);
    Transaction transaction(connection);
    config.set(S::Hl7Peers, destinosHl7.trimmed());
    for (const Binding &b : bindings()) {
        if (b.bound)
            continue;
        write(config, b, *this);
        // The sequence is written right after the third binding. Text with no digit, e.g. "" or
        // "abc", is stored as FormataNR_PRONTUARIO("0").
        if (b.key == &S::PsychiatrySpecialty) // the sequence is written after the three codes
            config.set(S::MedicalRecordSequence,
                       MedicalRecordNumbers::FormataNR_PRONTUARIO(
                           sequenciaInicial.trimmed().contains(QRegularExpression(QStringLiteral("\\d")))
                               ? sequenciaInicial
                               : QStringLiteral("0")));
    }
    transaction.commit();
}

} // namespace corvalis
