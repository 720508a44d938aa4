// The listings of the report menu on small fixtures: each screen's checks
// (order, texts, titles, the field focused), and what each listing prints
// where it matters (periods covering the last day whole, record numbers
// that are not numbers, weights by their unit, the psychiatric specialty
// left out, the admission's bill).

#include "Fixtures.h"
#include "ReportCatalog.h"
#include "ReportTestSupport.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include "DeliveriesReport.h"
#include "MachineRegister.h"
#include "OldSystemAdmissionsReport.h"
#include "WorkstationsReport.h"
#include "db/Connection.h"
#include "services/ConfigStore.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

const QDate Today = QDate::currentDate();
const QDateTime Now(Today, QTime(15, 0));

} // namespace

class tst_ReportCatalogue : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test function, ahead of the first init(), so the environment is
    // prepared before any TestDatabase is built.
    void initTestCase() { TestDatabase::prepareEnvironment(); }
    // A new TestDatabase is made before each test function, so every test starts from its own
    // database and none sees rows written by another.
    void init() { m_db = std::make_unique<TestDatabase>(); }
    // Destroys the database once each test function ends; with init() this brackets every
    // function, data-driven rows included.
    void cleanup() { m_db.reset(); }

    // Each screen's checks, in their order: the first refusal's text, title and field.
    void checks_data()
    {
        // An empty message, title and field together mean the values must pass with no refusal,
        // because checks() compares against empty strings when refusalOf gives nothing.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("field");
        const QString today = dmy(Today);
        const QString tomorrow = dmy(Today.addDays(1));
        const QString yesterday = dmy(Today.addDays(-1));
        // Adds one data row named by the tag, in column order: screen, values, message, title,
        // field.
        auto row = [](const char *name, const QString &screen, const QStringList &values, const QString &message,
                      const QString &title,
                      const QString &field) { QTest::newRow(name) << screen << values << message << title << field; };
        const QString listing = QStringLiteral("TfrmRelListagemInternamentos");
        row("4 initial invalid", listing, {u"DT_INICIAL=32/01/2025"_qs}, u"Data inicial inválida, verifique!"_qs,
            u"Dados inválidos!"_qs, u"DT_INICIAL"_qs);
        row("4 final invalid", listing, {u"DT_FINAL=__/__/____"_qs}, u"Data final inválida, verifique!"_qs,
            u"Dados inválidos!"_qs, u"DT_FINAL"_qs);
        // Today as the initial date and yesterday as the final date reverses the period, so only
        // the order check can refuse it; the focus goes to DT_FINAL on this screen.
        row("4 final before initial", listing, {u"DT_INICIAL="_qs + today, u"DT_FINAL="_qs + yesterday},
            u"Data final não pode ser menor que data inicial, verifique!"_qs, u"Dados inválidos!"_qs, u"DT_FINAL"_qs);
        // The same reversed period on this screen is reported with another text and title and
        // focuses DT_INICIAL instead, so each screen keeps its own wording.
        row("3 initial after final", u"TfrmRelInternamentosData"_qs,
            {u"DT_INICIAL="_qs + today, u"DT_FINAL="_qs + yesterday},
            u"A data inicial deve ser menor ou igual a data final, verifique!"_qs, u"Data inválida!"_qs,
            u"DT_INICIAL"_qs);
        // Both screens share one expected message, title and field, so one loop builds a row for
        // each and names it after the screen.
        for (const char *screen : {"TfrmRelPartosCesareas", "TfrmRelContatoInternado"}) {
            row(qPrintable(QStringLiteral("%1 initial after final").arg(QString::fromLatin1(screen))),
                QString::fromLatin1(screen), {u"DT_INICIAL="_qs + today, u"DT_FINAL="_qs + yesterday},
                u"A data inicial não pode ser maior que a data final, verifique!"_qs, u"Validação de campos!"_qs,
                u"DT_INICIAL"_qs);
        }
        // With IGNORAR_PERIODO=T a date that cannot be read is still accepted, showing that the
        // period is not checked at all when it is ignored.
        row("7 period ignored", u"TfrmRelPartosCesareas"_qs, {u"IGNORAR_PERIODO=T"_qs, u"DT_INICIAL=xx"_qs}, {}, {},
            {});
        // An empty title column expects a refusal whose title is empty, not the absence of a
        // refusal; the message and field still have to match.
        row("5 initial after final", u"TfrmRelListagemTransfExterna"_qs,
            {u"DT_INICIAL="_qs + today, u"DT_FINAL="_qs + yesterday},
            u"A data inicial deve ser menor ou igual a data final, verifique!"_qs, {}, u"DT_INICIAL"_qs);
        // Tomorrow for both bounds keeps the order valid, so the refusal can only come from the
        // initial date lying after today.
        row("5 initial after today", u"TfrmRelListagemTransfExterna"_qs,
            {u"DT_INICIAL="_qs + tomorrow, u"DT_FINAL="_qs + tomorrow},
            u"A data inicial não pode ser maior que a data de hoje, verifique!"_qs, {}, u"DT_INICIAL"_qs);
        const QString sectors = u"TfrmRelSetoresInterditadosPeriodo"_qs;
        // 31/04 names a day April does not have, so the date fails as invalid rather than passing
        // as a real date.
        row("11 sectors invalid", sectors, {u"DT_FINAL=31/04/2025"_qs}, u"A data informada é inválida, verifique!"_qs,
            {}, u"DT_FINAL"_qs);
        // Tomorrow to today breaks both the future rule and the order rule; the expected text is
        // the future one, so on the sectors screen the future check runs first.
        row("11 sectors future before reversed", sectors, {u"DT_INICIAL="_qs + tomorrow, u"DT_FINAL="_qs + today},
            u"A data deve ser menor que a data atual, verifique!"_qs, {}, u"DT_INICIAL"_qs);
        row("11 sectors reversed", sectors, {u"DT_INICIAL="_qs + today, u"DT_FINAL="_qs + yesterday},
            u"A data inicial não pode ser maior que a data final. Verifique!"_qs, {}, u"DT_INICIAL"_qs);
        const QString rooms = u"TfrmRelQuartosInterditadosPeriodo"_qs;
        row("11 rooms initial invalid", rooms, {u"DT_INICIAL=1/13/2025"_qs},
            u"A data informada é inváilada. Verifique!"_qs, {}, u"DT_INICIAL"_qs);
        row("11 rooms final invalid", rooms, {u"DT_FINAL=1/13/2025"_qs}, u"A data informada é inválida. Verifique!"_qs,
            {}, u"DT_FINAL"_qs);
        // The same tomorrow-to-today pair gives the order message on the rooms screen, the reverse
        // of the sectors screen's order of checks.
        row("11 rooms reversed before future", rooms, {u"DT_INICIAL="_qs + tomorrow, u"DT_FINAL="_qs + today},
            u"A data inicial não pode ser maior que a data final. Verifique!"_qs, {}, u"DT_INICIAL"_qs);
        // Only DT_FINAL is set, in the future, and the refusal focuses that field.
        row("11 rooms future", rooms, {u"DT_FINAL="_qs + tomorrow},
            u"A data informada não pode ser maior que a data atual. Verifique!"_qs, {}, u"DT_FINAL"_qs);
        const QString beds = u"TfrmRelLeitosInterditadosPeriodo"_qs;
        row("11 beds invalid", beds, {u"DT_INICIAL=00/01/2025"_qs}, u"A data informada é inválida. Verifique!"_qs, {},
            u"DT_INICIAL"_qs);
        // QCOMPARE matches character for character, so the trailing space inside the expected text
        // is part of what is compared.
        row("11 beds reversed", beds, {u"DT_INICIAL="_qs + today, u"DT_FINAL="_qs + yesterday},
            u"A data inicial não pode ser maior que a data final. Verifique! "_qs, {}, u"DT_INICIAL"_qs);
        row("11 beds future", beds, {u"DT_FINAL="_qs + tomorrow},
            u"A data deve ser menor que a data atual. Verifique!"_qs, {}, u"DT_FINAL"_qs);
        const QString records = u"TfrmRelListagemProntuarios"_qs;
        const QString blank = u"É necessário informar um número maior que zero e o campo não pode estar em branco para "
                              u"iniciar a pesquisa. Verifique!"_qs;
        row("2 all numbers takes no range", records, {u"TODOS=T"_qs}, {}, {}, {});
        // With the initial bound left empty, the shared blank-or-zero message focuses NR_INICIAL
        // even though NR_FINAL is filled.
        row("2 empty bound", records, {u"TODOS=F"_qs, u"NR_FINAL=10"_qs}, blank, {}, u"NR_INICIAL"_qs);
        // A zero final bound gives the same text as an empty one but moves the focus to NR_FINAL.
        row("2 zero bound", records, {u"TODOS=F"_qs, u"NR_INICIAL=1"_qs, u"NR_FINAL=0"_qs}, blank, {}, u"NR_FINAL"_qs);
        // A first number of 20 with a last of 10 is refused on NR_INICIAL.
        row("2 first above last", records, {u"TODOS=F"_qs, u"NR_INICIAL=20"_qs, u"NR_FINAL=10"_qs},
            u"O número de início para pesquisa do prontuário não pode ser maior que o número final da pesquisa. "
            u"Verifique!"_qs,
            {}, u"NR_INICIAL"_qs);
        const QString old = u"TfrmRelAntInternacoesPeriodo"_qs;
        // TODAS=T skips the period checks, so the unreadable initial date passes.
        row("18 all admissions takes no period", old, {u"TODAS=T"_qs, u"DT_INICIAL=xx"_qs}, {}, {}, {});
        row("18 initial invalid", old, {u"TODAS=F"_qs, u"DT_INICIAL=xx"_qs},
            u"A data inicial informada é inválida, verifique!"_qs, {}, u"DT_INICIAL"_qs);
        row("18 final invalid", old, {u"TODAS=F"_qs, u"DT_FINAL=xx"_qs},
            u"A data final informada é inválida, verifique!"_qs, {}, u"DT_FINAL"_qs);
        row("18 reversed", old, {u"TODAS=F"_qs, u"DT_INICIAL="_qs + today, u"DT_FINAL="_qs + yesterday},
            u"A data inicial deve ser menor ou igual a data final, verifique!"_qs, {}, u"DT_INICIAL"_qs);
        row("18 final after today", old, {u"TODAS=F"_qs, u"DT_INICIAL="_qs + today, u"DT_FINAL="_qs + tomorrow},
            u"A data final não deve ser maior que a data atual, verifique!"_qs, {}, u"DT_FINAL"_qs);
        // One cut-off date, the same in the check and in its message.
        row("18 before the cut-off", old, {u"TODAS=F"_qs, u"DT_INICIAL=31/12/2002"_qs},
            u"A data inicial não deve ser menor que a data 01/01/2003, verifique!"_qs, {}, u"DT_INICIAL"_qs);
        // 01/01/2003 itself is accepted while 31/12/2002 is refused, so the cut-off check rejects
        // only dates strictly before it.
        row("18 on the cut-off", old, {u"TODAS=F"_qs, u"DT_INICIAL=01/01/2003"_qs}, {}, {}, {});
        // The fresh database has no admission 999999, so the code is refused as an unknown record.
        row("12 unknown admission", u"TfrmRelFaturaCliente"_qs, {u"CD_INTERNAMENTO=999999"_qs},
            u"Registro não localizado, verifique!"_qs, {}, u"CD_INTERNAMENTO"_qs);
    }
    void checks()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, values);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, field);
        // Runs only the screen's checks for the given values, with the fixed Now; the optional is
        // empty when every check passes.
        const std::optional<ReportRefusal> refusal
            = refusalOf(m_db->connection(), *report(screen), valuesOf(values), Now);
        // When there is no refusal, each of the three comparisons is made against an empty string,
        // which is what the passing rows hold.
        QCOMPARE(refusal ? refusal->message : QString(), message);
        QCOMPARE(refusal ? refusal->title : QString(), title);
        QCOMPARE(refusal ? refusal->parameter : QString(), field);
    }

    // A date after today is reset to today, as the old period report does.
    void oldPeriodResetsFutureDates()
    {
        // Both dates lie in the future, two and three days ahead, so the first check to fail is
        // the one on the initial date.
        const auto refusal = refusalOf(m_db->connection(), OldSystemAdmissionsReport(),
                                       valuesOf({u"TODAS=F"_qs, u"DT_INICIAL="_qs + dmy(Today.addDays(2)),
                                                 u"DT_FINAL="_qs + dmy(Today.addDays(3))}),
                                       Now);
        QVERIFY(refusal);
        QCOMPARE(refusal->message, u"A data inicial não deve ser maior que a data atual, verifique!"_qs);
        // resetTo carries the value the field is set back to, here today's date in the same
        // day/month/year form the screen uses.
        QCOMPARE(refusal->resetTo.value_or(QString()), dmy(Today));
    }

    // Patients without a number (empty, "0" or not a number) are never
    // listed, a number that is not all digits does not stop the report,
    // and numbers are ordered as numbers.
    void medicalRecordNumbers()
    {
        // Five patients: one with no number, three with digit-only numbers 9, 10 and 1001, and one
        // with A12.
        Fixtures f(m_db->connection());
        f.patient(u"SEM NUMERO"_qs);
        f.patient(u"NUMERO DEZ"_qs, QDate(1980, 1, 1), u"10"_qs);
        f.patient(u"NUMERO NOVE"_qs, QDate(1980, 1, 1), u"9"_qs);
        f.patient(u"NUMERO COM LETRA"_qs, QDate(1980, 1, 1), u"A12"_qs);
        f.patient(u"NUMERO MIL E UM"_qs, QDate(1980, 1, 1), u"1001"_qs);
        const auto reportType = report(u"TfrmRelListagemProntuarios"_qs);
        // Collects the name part of each detail line: section(" | ", 3) keeps the fourth field and
        // everything after it.
        auto names = [&](const QStringList &values) {
            QStringList found;
            for (const QString &line :
                 renderReport(m_db->connection(), *reportType, valuesOf(values), Now).split(u'\n')) {
                if (line.startsWith(u"detail: "))
                    found << line.section(QStringLiteral(" | "), 3);
            }
            return found;
        };
        // Text order would give 10, 1001, 9; the expected 9, 10, 1001 shows numeric ordering, and
        // neither the patient without a number nor A12 appears.
        QCOMPARE(names({u"TODOS=T"_qs, u"ORDEM=1"_qs}),
                 (QStringList {u"NUMERO NOVE"_qs, u"NUMERO DEZ"_qs, u"NUMERO MIL E UM"_qs}));
        // The range 9 to 100 keeps 9 and 10 and drops 1001; under ORDEM=3, DEZ comes before NOVE,
        // which is not the numeric order.
        QCOMPARE(names({u"TODOS=F"_qs, u"NR_INICIAL=9"_qs, u"NR_FINAL=100"_qs, u"ORDEM=3"_qs}),
                 (QStringList {u"NUMERO DEZ"_qs, u"NUMERO NOVE"_qs}));
        const QString text = renderReport(m_db->connection(), *reportType,
                                          valuesOf({u"TODOS=F"_qs, u"NR_INICIAL=9"_qs, u"NR_FINAL=100"_qs}), Now);
        // The header repeats the chosen range as it was typed.
        QVERIFY(text.contains(u"Prontuários selecionados de : 9 à 100"_qs));
    }

    // A period of one day lists that whole day, its last minutes included;
    // insurers chosen travel as bound values.
    void admissionListingPeriodAndInsurers()
    {
        Fixtures f(m_db->connection());
        // One admission lists yesterday at 23:50, one the day before at 10:00, and one yesterday
        // at midnight under the second insurer.
        const int room = f.room(101, 0, 3);
        const int other = f.insurer(u"UNIMED"_qs, false);
        f.admit(room, 1, QDateTime(Today.addDays(-1), QTime(23, 50)), f.patient(u"ONTEM TARDE"_qs));
        f.admit(room, 2, QDateTime(Today.addDays(-2), QTime(10, 0)), f.patient(u"ANTEONTEM"_qs));
        f.admit(room, 3, QDateTime(Today.addDays(-1), QTime(0, 0)), f.patient(u"ONTEM CEDO"_qs), other);
        const auto reportType = report(u"TfrmRelListagemInternamentos"_qs);
        const QString day = dmy(Today.addDays(-1));
        // The period is yesterday alone, so the 23:50 admission is found only if the final date
        // covers that day up to its end.
        QString text = renderReport(m_db->connection(), *reportType,
                                    valuesOf({u"DT_INICIAL="_qs + day, u"DT_FINAL="_qs + day}), Now);
        QVERIFY2(text.contains(u"ONTEM TARDE"_qs) && text.contains(u"ONTEM CEDO"_qs), qPrintable(text));
        QVERIFY(!text.contains(u"ANTEONTEM"_qs));
        // Two admissions fall inside the day; the one from the day before is neither listed nor
        // counted.
        QVERIFY(text.contains(u"summary: Total de internamentos no período: 2"_qs));
        QVERIFY(text.contains(u"Convênios: Todos os convênios"_qs));
        // Passing the second insurer's code in CONVENIOS keeps only the midnight admission made
        // under it, and the header switches to the selected-insurers wording.
        text = renderReport(
            m_db->connection(), *reportType,
            valuesOf({u"DT_INICIAL="_qs + day, u"DT_FINAL="_qs + day, u"CONVENIOS="_qs + QString::number(other)}), Now);
        QVERIFY(!text.contains(u"ONTEM TARDE"_qs) && text.contains(u"ONTEM CEDO"_qs));
        QVERIFY(text.contains(u"Convênios: Somente selecionados"_qs));
    }

    // Interdictions that start on the last day after midnight are in the
    // period; the room listing shows the room's own columns.
    void interdictionsCoverTheLastDay()
    {
        Fixtures f(m_db->connection());
        const int sector = f.sector(u"POSTO NORTE"_qs);
        const int room = f.room(201, sector, 2);
        // Three days ago is used so that the one-day period lies wholly in the past.
        const QDate day = Today.addDays(-3);
        // The sector interdiction starts at 18:30 on the period's only day, after its midnight,
        // and has no end.
        f.interdict('S', sector, 0, QDateTime(day, QTime(18, 30)));
        // The room interdiction both starts and ends on that day, between 9:00 and 11:00.
        f.interdict('Q', room, 0, QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(11, 0)));
        // This interdiction starts the day before the period and has no end; the bed listing is
        // still expected to count none.
        f.interdict('L', room, 2, QDateTime(day.addDays(-1), QTime(9, 0)));
        const ReportValues period = valuesOf({u"DT_INICIAL="_qs + dmy(day), u"DT_FINAL="_qs + dmy(day)});
        const QString sectors
            = renderReport(m_db->connection(), *report(u"TfrmRelSetoresInterditadosPeriodo"_qs), period, Now);
        // The sector line shows the start date and its 18:30 time, so an interdiction late on the
        // final day is in the period.
        QVERIFY2(sectors.contains(u"POSTO NORTE | %1 18:30"_qs.arg(dmy(day))), qPrintable(sectors));
        QVERIFY(sectors.contains(u"Data Inicial: %1    Data Final: %1"_qs.arg(dmy(day))));
        const QString rooms
            = renderReport(m_db->connection(), *report(u"TfrmRelQuartosInterditadosPeriodo"_qs), period, Now);
        QVERIFY2(rooms.contains(u"columns: Quarto | Tipo | Setor | Especialidade | Início | Fim"_qs),
                 qPrintable(rooms));
        // Room 201 is printed as 0201 with its name, type and sector.
        QVERIFY(rooms.contains(u"0201 - Quarto 201 | Enfermaria | POSTO NORTE"_qs));
        const QString beds
            = renderReport(m_db->connection(), *report(u"TfrmRelLeitosInterditadosPeriodo"_qs), period, Now);
        // The bed listing counts zero interdictions for the period.
        QVERIFY(beds.contains(u"summary: Total de interdições no período: 0"_qs));
    }

    // Weights print in kilograms whatever unit they were typed in; each
    // birth is counted under the physician attending it.
    void births_data()
    {
        QTest::addColumn<QVariant>("weight");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("printed");
        // 3250 grams is divided by a thousand and printed with three decimals and a comma: 3,250
        // kg.
        QTest::newRow("grams") << QVariant(3250) << "G"
                               << "3,250 kg";
        // A value already in kilograms prints the same as its value in grams, so 3.25 KG and 3250
        // G agree.
        QTest::newRow("kilograms") << QVariant(3.25) << "KG"
                                   << "3,250 kg";
        // With no unit the weight is read as grams: 980 prints as 0,980 kg.
        QTest::newRow("no unit: grams") << QVariant(980) << ""
                                        << "0,980 kg";
        // A null weight prints nothing rather than a zero weight.
        QTest::newRow("no weight") << QVariant() << "G"
                                   << "";
    }
    void births()
    {
        QFETCH(QVariant, weight);
        QFETCH(QString, unit);
        QFETCH(QString, printed);
        // Calls the static formatter directly, with no database, so these rows test the conversion
        // alone.
        QCOMPARE(DeliveriesReport::weight(weight, unit), printed);
    }
    void birthsByAttendingPhysician()
    {
        Connection &c = m_db->connection();
        Fixtures f(c);
        const int room = f.room(301, 0, 1);
        const QDateTime admitted(Today.addDays(-5), QTime(8, 0));
        const int admission = f.admit(room, 1, admitted, f.patient(u"MARIA MAE"_qs));
        const int second = f.physician(u"Dra. Plantonista"_qs);
        // The admission moves to the second physician one hour after it starts, an hour before the
        // birth.
        f.move(admission, 'M', second, 0, admitted.addSecs(3600));
        // The birth is stored two hours after admission: 3100 in grams, delivery type C, live-born
        // T.
        c.execute(
            u"INSERT INTO INT_PARTOS (ID, CD_INTERNAMENTO, DT_NASCIMENTO, SEXO, PESO, UND_PESO, TP_PARTO, NAT_VIVO, "
            "NM_RN) VALUES (1, ?, ?, 'F', 3100, 'G', 'C', 'T', 'RN DE MARIA')"_qs,
            {admission, admitted.addSecs(7200)});
        // IGNORAR_PERIODO=T lists births of any date, so no period has to be worked out around the
        // fixture's dates.
        const QString text = renderReport(c, DeliveriesReport(), valuesOf({u"IGNORAR_PERIODO=T"_qs}), Now);
        // The group header names the physician set by the move, so the birth is grouped under
        // whoever was attending when it took place.
        QVERIFY2(text.contains(u"group-header: Médico: Dra. Plantonista"_qs), qPrintable(text));
        QVERIFY(!text.contains(u"Médico: Dr. Teste"_qs));
        // The stored codes print as words: F as FEMININO, C as CESAREA, T as NATIVIVO, and 3100 G
        // as 3,100 kg.
        QVERIFY(text.contains(u"RN DE MARIA | FEMININO | 3,100 kg | CESAREA | NATIVIVO"_qs));
        QVERIFY(text.contains(u"summary: Total de partos no relatório: 1"_qs));
    }

    // The duty list leaves out the configured psychiatric specialty.
    void dutyListWithoutPsychiatry()
    {
        Connection &c = m_db->connection();
        Fixtures f(c);
        const int room = f.room(401, 0, 2);
        const int psychiatry = f.specialty(u"Psiquiatria"_qs);
        f.admit(room, 1, Now.addDays(-1), f.patient(u"PACIENTE CLINICO"_qs));
        // Both patients are admitted a day before Now; the second admission is then given the
        // psychiatric specialty.
        const int hidden = f.admit(room, 2, Now.addDays(-1), f.patient(u"PACIENTE PSIQUIATRICO"_qs));
        c.execute(u"UPDATE INT_INTERNAMENTOS SET CD_ESPECIALIDADE = ? WHERE CD_INTERNAMENTO = ?"_qs,
                  {psychiatry, hidden});
        const auto reportType = report(u"TfrmRelPlantaoHospitalar"_qs);
        // Before any setting exists the psychiatric patient is listed, so its later absence comes
        // from the setting and not from the data.
        QVERIFY(renderReport(c, *reportType, {}, Now).contains(u"PACIENTE PSIQUIATRICO"_qs));
        // Stores the specialty's code under FL_ESP_PSIQUIATRIA; the duty list reads this setting
        // to leave those admissions out.
        ConfigStore(c).GloSetConfigSystemValue(u"EMPRESA"_qs, u"FL_ESP_PSIQUIATRIA"_qs, u"1"_qs,
                                               QString::number(psychiatry));
        const QString text = renderReport(c, *reportType, {}, Now);
        QVERIFY(!text.contains(u"PACIENTE PSIQUIATRICO"_qs));
        // Patients with no city are grouped under a NÃO INFORMADO header.
        QVERIFY2(text.contains(u"group-header: Cidade: NÃO INFORMADO"_qs), qPrintable(text));
        QVERIFY(text.contains(u"summary: Total de Clientes Hospitalizados: 1"_qs));
        // The heading takes its date and its 15:00 cut-off from Now.
        QVERIFY(
            text.contains(u"Listagem emitida em %1 com Internações e Altas até às 15:00 horas."_qs.arg(dmy(Today))));
        // Five-digit patient codes.
        QVERIFY(QRegularExpression(u"detail: \\d{5} - PACIENTE CLINICO"_qs).match(text).hasMatch());
    }

    // The bill: materials by product, fees and daily rates, each counted and
    // valued, and the total of the three; an admission still open is a preview.
    void patientBill()
    {
        Connection &c = m_db->connection();
        Fixtures f(c);
        const int room = f.room(501, 0, 1);
        const QDateTime admitted(Today.addDays(-2), QTime(10, 0));
        const int admission = f.admit(room, 1, admitted, f.patient(u"PACIENTE DA FATURA"_qs));
        // The daily rate is keyed by room type and insurer, so the room's type is read back before
        // the rate of 100 is stored for insurer 1.
        const int type = c.scalar(u"SELECT CD_TIPO_QUARTO FROM INT_QUARTO WHERE CD_QUARTO = ?"_qs, {room}).toInt();
        c.execute(u"INSERT INTO INT_TIPO_QUARTO_DIARIA (CD_TIPO_QUARTO, CD_CONVENIO, VL_DIARIA) VALUES (?, 1, 100)"_qs,
                  {type});
        c.execute(
            u"INSERT INTO ESTPRODUTOS (CD_PRODUTO, NM_PRODUTO, UNIDADE, TP_PRODUTO) VALUES (1, 'DIPIRONA', 'AMP', 'D')"_qs);
        // Two stock movements are tied to the admission, one with 2 units and one with 1 of the
        // same product at 5 each.
        c.execute(u"INSERT INTO ESTMOVIMENTOS (CONTROL, INTERNACAO) VALUES (1, ?)"_qs, {admission});
        c.execute(u"INSERT INTO ESTMOVIMENTOS (CONTROL, INTERNACAO) VALUES (2, ?)"_qs, {admission});
        c.execute(u"INSERT INTO ESTMOVIMENTOS_ITENS (ID, CONTROL, CD_PRODUTO, QUANTIDADE, VL_UNITARIO, VL_TOTAL) "
                  "VALUES (1, 1, 1, 2, 5, 10)"_qs);
        c.execute(u"INSERT INTO ESTMOVIMENTOS_ITENS (ID, CONTROL, CD_PRODUTO, QUANTIDADE, VL_UNITARIO, VL_TOTAL) "
                  "VALUES (2, 2, 1, 1, 5, 5)"_qs);
        // One fee of 30 is charged once to the admission.
        c.execute(
            u"INSERT INTO INT_TAXAS_INTERNAMENTO (CD_TAXA, NM_TAXA, VL_TAXA, CD_CONVENIO) VALUES (1, 'TAXA DE SALA', 30, 1)"_qs);
        c.execute(u"INSERT INTO INT_INTERNAMENTO_TAXA (CD_INTERNAMENTO, CD_TAXA, QUANTIDADE, VL_UNITARIO, VL_TOTAL) "
                  "VALUES (?, 1, 1, 30, 30)"_qs,
                  {admission});
        const auto reportType = report(u"TfrmRelFaturaCliente"_qs);
        const ReportValues values = valuesOf({u"CD_INTERNAMENTO="_qs + QString::number(admission)});
        // A known admission with all its details passes the checks; Now is not passed here, so the
        // argument's default is used.
        QVERIFY(!refusalOf(c, *reportType, values));
        QString text = renderReport(c, *reportType, values, Now);
        // The two movements merge into one product line: 2 + 1 = 3 units and 10 + 5 = 15,00, with
        // the product code padded to six digits.
        QVERIFY2(text.contains(u"detail: 000001 - DIPIRONA | AMP | 3,00 | 15,00"_qs), qPrintable(text));
        QVERIFY(text.contains(u"summary: Quantidade de itens: 1"_qs));
        QVERIFY(text.contains(u"summary: Valor das taxas: 30,00"_qs));
        // Three patient-days (two nights and today) at 100.
        QVERIFY(text.contains(u"summary: Quantidade de diárias: 3"_qs));
        QVERIFY(text.contains(u"summary: Valor das diárias: 300,00"_qs));
        // 15,00 of materials + 30,00 of fees + 300,00 of daily rates = 345,00.
        QVERIFY(text.contains(u"report-summary: Valor Total da Fatura: 345,00"_qs));
        // With no discharge, the bill is marked as a preview.
        QVERIFY(text.contains(u"Cliente Ainda Não Recebeu Alta - Fatura Prévia"_qs));
        // Discharge one day after admission leaves a single daily rate, and the preview mark
        // disappears.
        f.discharge(admission, admitted.addDays(1));
        text = renderReport(c, *reportType, values, Now);
        QVERIFY(!text.contains(u"Fatura Prévia"_qs));
        QVERIFY(text.contains(u"summary: Quantidade de diárias: 1"_qs));
    }

    // An admission stored without the details the bill is made of (its
    // patient's register gone) is refused apart from an unknown code, and
    // the code is cleared from the field rather than left to be printed.
    // The patient key constraint keeps such rows out now, so the fixture
    // drops it, as in a database carried over from before it.
    void billOfAdmissionWithoutDetails()
    {
        Connection &c = m_db->connection();
        Fixtures f(c);
        const int admission = f.admit(f.room(502, 0, 1), 1, QDateTime(Today.addDays(-1), QTime(8, 0)),
                                      f.patient(u"PACIENTE SEM CADASTRO"_qs));
        // The constraint has to be dropped first, or the update that follows could not point the
        // admission at a patient that does not exist.
        c.execute(u"ALTER TABLE INT_INTERNAMENTOS DROP CONSTRAINT FK_INTERNAMENTO_PACIENTE"_qs);
        c.execute(u"UPDATE INT_INTERNAMENTOS SET CD_PACIENTE = 999999 WHERE CD_INTERNAMENTO = ?"_qs, {admission});
        const auto refusal = refusalOf(c, *report(u"TfrmRelFaturaCliente"_qs),
                                       valuesOf({u"CD_INTERNAMENTO="_qs + QString::number(admission)}), Now);
        QVERIFY(refusal);
        // The text differs from the unknown-code message in the checks data, so an existing
        // admission whose details cannot be read is told apart from a code that does not exist.
        QCOMPARE(refusal->message, u"Internação não localizada, verifique!"_qs);
        QCOMPARE(refusal->title, QString());
        QCOMPARE(refusal->parameter, u"CD_INTERNAMENTO"_qs);
        // resetTo holds a value that is an empty string, which clears the field, while an empty
        // optional would leave the field as it was.
        QVERIFY(refusal->resetTo.has_value());
        QCOMPARE(*refusal->resetTo, QString());
    }

    // The workstations' list: filled by the program's start with this
    // workstation's data, refused to anyone but a super user by the report
    // itself.
    void workstations()
    {
        Connection &c = m_db->connection();
        MachineRegister machines(c);
        machines.recordThisWorkstation(u"admin"_qs);
        // Recording the same workstation twice still leaves exactly one row, as the count below
        // checks.
        machines.recordThisWorkstation(u"admin"_qs); // one row per workstation
        QCOMPARE(c.scalar(u"SELECT COUNT(*) FROM MAQUINAS"_qs).toInt(), 1);
        // The stored MAC equals what MachineRegister reports for this machine.
        QCOMPARE(c.scalar(u"SELECT MAC FROM MAQUINAS"_qs).toString(), MachineRegister::macAddress());
        QVERIFY(!c.scalar(u"SELECT PROCESSADOR FROM MAQUINAS"_qs).toString().isEmpty());
        WorkstationsReport reportType;
        const QString text = renderReport(c, reportType, {}, Now);
        QVERIFY(text.contains(u"summary: Quantidade de computadores: 1"_qs));
        // The last argument of false is the context that is not a super user; the checks refuse
        // with the privilege message.
        const auto refusal = refusalOf(c, reportType, {}, Now, false);
        QVERIFY(refusal);
        QCOMPARE(refusal->message, u"Esta tela requer privilégios de super usuário"_qs);
        // A context for a non-super user; build() throws ReportRefused, so the rule is enforced
        // when the report is built and not only in the screen's checks.
        ReportContext clerk = ReportContext::of(c, 2, u"balconista"_qs, false, Now);
        QVERIFY_THROWS_EXCEPTION(ReportRefused, reportType.build({}, clerk));
    }

    // The diet map lists the beds in use, not the inactive ones.
    void dietMap()
    {
        Fixtures f(m_db->connection());
        const int room = f.room(601, 0, 2);
        // Adds a third bed to the room, marked inactive; only the room's two beds in use should be
        // counted.
        f.bed(room, 3, false);
        const QString text = renderReport(m_db->connection(), *report(u"TfrmRelMapaDietas"_qs), {}, Now);
        QVERIFY2(text.contains(u"summary: Total de leitos: 2"_qs), qPrintable(text));
        QVERIFY(text.contains(u"columns: Setor | Quarto | Leito | Paciente | Convênio | Dieta"_qs));
    }

private:
    // Held through a pointer so that init() and cleanup() can create and destroy a database around
    // each test function.
    std::unique_ptr<TestDatabase> m_db;
};

// Because the class declares Q_OBJECT inside a .cpp file, the .moc include that follows is needed
// for its slots to be generated.
CORVALIS_TEST_MAIN(tst_ReportCatalogue)
#include "tst_ReportCatalogue.moc"
