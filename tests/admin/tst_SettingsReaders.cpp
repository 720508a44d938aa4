/*
 * Checks that every reader of the system settings agrees with the settings table. cases() builds,
 * once, a static list that pairs a SettingKey with a function reading it through one path: a
 * screen operation, a service, the configuration screen's loader, a check box bound to the key, or
 * ConfigStore's typed read. The data functions add one row per list index, and each test run opens
 * its own TestSession, so rows share only the list. One test empties CONFIG_SISTEMA and compares
 * each read with the unset value that expected() derives. Another stores the same text in two
 * flags with opposite unset values and reads it through three paths. The last checks that key
 * names are unique and that find() returns their entries.
 */
#include "TestMain.h"
#include "TestSession.h"

#include "ConfiguracaoInternacao.h"
#include "CorrectAfterDischarge.h"
#include "DischargePatient.h"
#include "Hl7Sender.h"
#include "ReturnAfterDischarge.h"
#include "UserPermissions.h"
#include "services/BaseServices.h"
#include "services/ConfigStore.h"
#include "services/Session.h"
#include "services/SystemSettings.h"
#include "ui/controls/TQXParamCheckBox.h"

#include <QSet>
#include <QTest>

#include <functional>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// What a reader makes of a key while nothing is stored, and what the
// settings table says it must make of it.
struct ReaderCase
{
    // Used as the QTest row name, so it should say which path and which key the row covers.
    QString name;
    // Points into SystemSettings. expected() takes the type and the unset value from it, so it
    // must be the key that read actually reads.
    const SettingKey *key;
    // Runs against a fresh session whose configuration table the test has emptied or written.
    std::function<QVariant(TestSession &)> read;
    bool onScreen = false; // compared with what the configuration screen shows
};

// Derives the value an unset key must read as from its type. A flag gives flagUnset(). A number
// gives numberUnset(), or for onScreen rows the screen's unset text passed through toInt(), which
// yields 0 for text that is not a whole number. A code is always 0, and a text gives unsetText().
QVariant expected(const ReaderCase &c)
{
    const SettingKey &key = *c.key;
    switch (key.type) {
    case SettingType::Flag:
        return key.flagUnset();
    case SettingType::Number:
        return c.onScreen ? key.unsetOnScreenText().toInt() : key.numberUnset();
    case SettingType::Code:
        return 0;
    case SettingType::Text:
        return key.unsetText();
    }
    // Reached only for a type outside the four cases; the invalid QVariant fails any comparison
    // with a real read.
    return {};
}

// Picks the ConfigStore accessor that matches the key's declared type, so the typed read returns
// the same QVariant type that expected() builds.
QVariant typedRead(ConfigStore &store, const SettingKey &key)
{
    switch (key.type) {
    case SettingType::Flag:
        return store.flag(key);
    case SettingType::Number:
        return store.number(key);
    case SettingType::Code:
        return store.code(key);
    case SettingType::Text:
        return store.text(key);
    }
    return {};
}

const QList<ReaderCase> &cases()
{
    using S = SystemSettings;
    // Built on the first call only. The data functions and the tests index into this same list, so
    // its order must not depend on anything that changes between calls.
    static const QList<ReaderCase> list = [] {
        QList<ReaderCase> l;
        // Copied into each reader below by [=], so every reader reaches the TFrmConecta of the
        // session it is handed.
        auto conecta = [](TestSession &s) -> TFrmConecta & { return s.session().conecta(); };
        l << ReaderCase {QStringLiteral("discharge: physician editable"), &S::ChangeAdmissionAfterDischarge,
                         [=](TestSession &s) { return DischargePatient(conecta(s), 1).physicianEditable(); }};
        l << ReaderCase {QStringLiteral("discharge: principal diagnosis asked"), &S::DiagnosisAtDischarge,
                         [=](TestSession &s) { return DischargePatient(conecta(s), 1).cid1Enabled(); }};
        l << ReaderCase {QStringLiteral("discharge: procedure asked"), &S::InfectionControlProcedureAtDischarge,
                         [=](TestSession &s) { return DischargePatient(conecta(s), 1).procedureEnabled(); }};
        // Reads as true when open() returns an empty optional, and the expected flag value for
        // ChangeAdmissionAfterDischarge decides whether that is right.
        l << ReaderCase {QStringLiteral("correction after discharge opens"), &S::ChangeAdmissionAfterDischarge,
                         [=](TestSession &s) { return !CorrectAfterDischarge(conecta(s), 1).open().has_value(); }};
        l << ReaderCase {QStringLiteral("return after discharge: days"), &S::ReturnAfterDischargeDays,
                         [=](TestSession &s) { return ReturnAfterDischarge(conecta(s), 1).returnDays(); }};
        l << ReaderCase {QStringLiteral("registers: return window"), &S::ReturnAfterDischargeDays,
                         [](TestSession &s) { return s.services().cadastros.GetQTDiasLimiteRetornoInternacao(); }};
        l << ReaderCase {QStringLiteral("permissions: default user"), &S::DefaultUser,
                         [](TestSession &s) { return UserPermissions(s.connection(), 1).defaultUser(); }};
        l << ReaderCase {QStringLiteral("HL7 sender: days a delivered message is kept"), &S::Hl7KeepDeliveredDays,
                         [](TestSession &s) { return Hl7Sender::keepDeliveredDays(s.connection()); }};

        // The configuration screen's loader, field by field.
        using C = ConfiguracaoInternacao;
        const QList<std::pair<const SettingKey *, std::function<QVariant(const C &)>>> fields = {
            {&S::DirectorPhysician, [](const C &c) { return c.medicoPrincipal; }},
            {&S::SecondaryPhysician, [](const C &c) { return c.medicoSecundario; }},
            {&S::PsychiatrySpecialty, [](const C &c) { return c.especialidadePsiquiatria; }},
            {&S::EditMedicalRecord, [](const C &c) { return c.editaProntuario; }},
            {&S::ExportSus, [](const C &c) { return c.exportaSus; }},
            {&S::ExportInfectionControl, [](const C &c) { return c.exportaCih; }},
            {&S::ProcedureAtDischarge, [](const C &c) { return c.procedimentoAlta; }},
            {&S::BirthsAtDischarge, [](const C &c) { return c.partosAlta; }},
            {&S::PrintFormsAfterAdmission, [](const C &c) { return c.gerarImpressosPosInternacao; }},
            {&S::ReturnAfterDischargeDays, [](const C &c) { return c.qtDiasRetornoAlta; }},
            {&S::PrintSusReportAfterAdmission, [](const C &c) { return c.imprimeLaudoSus; }},
            {&S::PrintProcedureChangeAfterAdmission, [](const C &c) { return c.imprimeLaudoSusMudancaProcedimento; }},
            {&S::BirthsAfterDischarge, [](const C &c) { return c.partosPosAlta; }},
            {&S::ProceduresAfterDischarge, [](const C &c) { return c.procedimentosPosAlta; }},
            {&S::ChangeAdmissionAfterDischarge, [](const C &c) { return c.alteraMedicoAposAlta; }},
            {&S::AdmitDeceasedPatients, [](const C &c) { return c.ignoraDataInternaRetroativo; }},
            {&S::FormsByAdmissionType, [](const C &c) { return c.impressosTipoInternamento; }},
            {&S::OmitPhysicianOnSusReport, [](const C &c) { return c.suprimirMedicoLaudoSus; }},
            {&S::SusContractedBeds, [](const C &c) { return c.leitosSusContratados; }},
            {&S::SusReportCopies, [](const C &c) { return c.copiasLaudoSus; }},
            {&S::DiagnosisAtDischarge, [](const C &c) { return c.altaCid1; }},
            {&S::InfectionControlProcedureAtDischarge, [](const C &c) { return c.altaProcCih; }},
            {&S::RequireCardForAllInsurers, [](const C &c) { return c.exigeCartaoTodosConvenios; }},
            {&S::GroupInpatientsBySpecialty, [](const C &c) { return c.agrupaEspecialidadeF11; }},
            {&S::StatisticsAtDischarge, [](const C &c) { return c.estatisticaAltaInt; }},
            {&S::Hl7Enabled, [](const C &c) { return c.enviaHl7; }},
            {&S::Hl7KeepDeliveredDays, [](const C &c) { return c.diasGuardaHl7; }},
        };
        // One row per field. Each read loads ConfiguracaoInternacao anew from the emptied table,
        // and onScreen is set, so number keys are compared with the screen's unset text.
        for (const auto &[key, field] : fields)
            l << ReaderCase {QStringLiteral("configuration screen: ") + key->key(), key,
                             [field](TestSession &s) { return field(C::load(s.connection())); }, true};

        // A box bound to a flag of the table, and the typed read of every key.
        for (const SettingKey &key : S::all()) {
            // Only flag keys get a bound box row; every key, whatever its type, gets a typed read
            // row below.
            if (key.type == SettingType::Flag)
                l << ReaderCase {QStringLiteral("bound box: ") + key.key(), &key, [&key](TestSession &s) {
                                     TQXParamCheckBox box;
                                     box.bindTo(s.connection(), QStringLiteral("EMPRESA"), key.key(),
                                                QStringLiteral("1"));
                                     // Starts the box in the opposite state from what it should
                                     // read, so the comparison fails if Ler() leaves the box
                                     // untouched.
                                     box.setChecked(!key.flagUnset());
                                     box.Ler();
                                     return box.isChecked();
                                 }};
            // The reader holds a reference to the table entry, which must live as long as this
            // static list.
            l << ReaderCase {QStringLiteral("typed read: ") + key.key(), &key,
                             [&key](TestSession &s) { return typedRead(s.services().config, key); }};
        }
        return l;
    }();
    return list;
}

} // namespace

class tst_SettingsReaders : public QObject
{
    Q_OBJECT
private slots:
    void unsetKeyReadsAsTheTableSays_data();
    void unsetKeyReadsAsTheTableSays();
    void storedTextReadsTheSameEverywhere_data();
    void storedTextReadsTheSameEverywhere();
    void tableNamesEachKeyOnce();
};

void tst_SettingsReaders::unsetKeyReadsAsTheTableSays_data()
{
    QTest::addColumn<int>("index");
    // One row per case, carrying the index rather than the case itself; the test looks it up in
    // the same static list.
    for (int i = 0; i < cases().size(); ++i)
        QTest::newRow(qPrintable(cases().at(i).name)) << i;
}

void tst_SettingsReaders::unsetKeyReadsAsTheTableSays()
{
    QFETCH(int, index);
    const ReaderCase &c = cases().at(index);
    TestSession s;
    // Empties the whole configuration table, so every key the case reads is unset.
    s.connection().execute(QStringLiteral("DELETE FROM CONFIG_SISTEMA"));
    QCOMPARE(c.read(s), expected(c));
}

void tst_SettingsReaders::storedTextReadsTheSameEverywhere_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("onWhereUnsetIsOff");
    QTest::addColumn<bool>("onWhereUnsetIsOn");
    // Blanks around T are ignored. Empty or other text reads as the flag's unset value: off for
    // the first column's flag, on for the second's.
    QTest::newRow("T") << "T" << true << true;
    QTest::newRow("F") << "F" << false << false;
    QTest::newRow("T with blanks") << " T " << true << true;
    QTest::newRow("empty") << "" << false << true;
    QTest::newRow("other text") << "S" << false << true;
}

// The two kinds of flag, read by their operations and by their boxes.
void tst_SettingsReaders::storedTextReadsTheSameEverywhere()
{
    QFETCH(QString, stored);
    QFETCH(bool, onWhereUnsetIsOff);
    QFETCH(bool, onWhereUnsetIsOn);
    TestSession s;
    ConfigStore &store = s.services().config;
    // The same text goes into a flag whose unset value is off and into one whose unset value is
    // on, so the empty and S rows show each flag falling back to its own default.
    store.set(SystemSettings::ChangeAdmissionAfterDischarge, stored);
    store.set(SystemSettings::DiagnosisAtDischarge, stored);
    DischargePatient discharge(s.session().conecta(), 1);
    QCOMPARE(discharge.physicianEditable(), onWhereUnsetIsOff);
    QCOMPARE(discharge.cid1Enabled(), onWhereUnsetIsOn);
    const ConfiguracaoInternacao loaded = ConfiguracaoInternacao::load(s.connection());
    QCOMPARE(loaded.alteraMedicoAposAlta, onWhereUnsetIsOff);
    QCOMPARE(loaded.altaCid1, onWhereUnsetIsOn);
    // A third path for the same stored text: a box bound to the flag that is on when unset.
    TQXParamCheckBox box;
    box.bindTo(s.connection(), QStringLiteral("EMPRESA"), SystemSettings::DiagnosisAtDischarge.key(),
               QStringLiteral("1"));
    box.Ler();
    QCOMPARE(box.isChecked(), onWhereUnsetIsOn);
}

void tst_SettingsReaders::tableNamesEachKeyOnce()
{
    QSet<QString> names;
    for (const SettingKey &key : SystemSettings::all()) {
        // Fails with the key's name when two entries share a key string.
        QVERIFY2(!names.contains(key.key()), key.name);
        names.insert(key.key());
        // find() given the lowercased key string must return this very entry, not an equal copy.
        QVERIFY(SystemSettings::find(key.key().toLower()) == &key);
    }
    // An unknown key yields a null pointer.
    QVERIFY(!SystemSettings::find(QStringLiteral("FL_NO_SUCH_KEY")));
}

CORVALIS_TEST_MAIN(tst_SettingsReaders)
#include "tst_SettingsReaders.moc"
