// The period reports with record selections and the admission books on
// small fixtures: the screens' checks, the chosen records narrowing the
// rows (codes always bound, text codes included), the whole last day of a
// period, the books' terms and legends in a year without admissions, and
// the director's key that is not a code.

#include "Fixtures.h"
#include "ReportCatalog.h"
#include "ReportTestSupport.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include "AdmissionBookReport.h"
#include "ReportSpreadsheet.h"
#include "db/Connection.h"
#include "services/ConfigStore.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// The reference day of the period tests. Fixtures place events the day before it, late on it and
// ten minutes after its midnight, so a period from the day before up to this day is the window
// being checked.
const QDate Day(2026, 3, 10);
// The clock passed to most renders, later than every fixture date. The year-book test that checks
// the dated line of its terms passes its own clock instead.
const QDateTime Now(QDate(2026, 12, 15), QTime(15, 0));

// Keeps only the detail rows of a rendered text and cuts the eight-character "detail: " prefix, so
// counts and filters see row contents only. Headers, footers, filter lines and summaries are
// dropped.
QStringList details(const QString &text)
{
    QStringList rows;
    for (const QString &line : text.split(u'\n')) {
        if (line.startsWith(u"detail: "))
            rows << line.mid(8);
    }
    return rows;
}

// How many entries each line of a legend holds: the legend's lines run
// from its title to the next section.
QList<int> entriesPerLine(const QString &text, const QString &title)
{
    QList<int> counts;
    bool inside = false;
    for (const QString &line : text.split(u'\n')) {
        // A section, legend or admissions line ends the current legend. Only a section line whose
        // title matches exactly starts one, so detail rows of other sections are never counted. A
        // row "a || b || c" has two separators plus one, which gives 3.
        if (line.startsWith(u"section: ") || line.startsWith(u"legenda: ") || line.startsWith(u"internamentos: "))
            inside = line == u"section: "_qs + title;
        else if (inside && line.startsWith(u"detail: "))
            counts << int(line.count(u" || "_qs)) + 1;
    }
    // Empty when the title never heads a section, and the checks on the yearly legends rely on
    // that.
    return counts;
}

// `rows` entries laid `across` to a line: full lines, then what is left.
QList<int> linesOf(int rows, int across)
{
    // For 8 entries at 6 across the loop yields 6 and then 2. Zero entries give an empty list.
    QList<int> counts;
    for (int left = rows; left > 0; left -= across)
        counts << std::min(left, across);
    return counts;
}

} // namespace

// Runs each report on a fresh test database and reads the rendered text line by line through the
// prefixes it carries.
class tst_PeriodReports : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test function, so the environment is ready before init makes the first
    // TestDatabase.
    void initTestCase() { TestDatabase::prepareEnvironment(); }
    // A new database per test function, so fixtures and counted rows from one test never reach
    // another.
    void init() { m_db = std::make_unique<TestDatabase>(); }
    void cleanup() { m_db.reset(); }

    // Each row gives a screen, the values typed into it and the refusal expected: its message and
    // the field it points to. Two empty strings mean the values are accepted.
    void checks_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        // The three period screens share one set of date rules and messages, so each gets the same
        // five rows. 31/02/2026 is not a date. A final date one day before the initial date is
        // blamed on the initial field.
        for (const char *screen :
             {"TfrmRelInternacoesPeriodo", "TfrmRelAltasObitosPeriodo", "TfrmRelTotalInternamentosPeriodo"}) {
            const QString s = QString::fromLatin1(screen);
            QTest::addRow("%s initial missing", screen)
                << s << QStringList {u"DT_INICIAL=__/__/____"_qs} << u"A data inicial é obrigatória, verifique!"_qs
                << u"DT_INICIAL"_qs;
            QTest::addRow("%s final missing", screen)
                << s << QStringList {u"DT_FINAL="_qs} << u"A data final é obrigatória, verifique!"_qs << u"DT_FINAL"_qs;
            QTest::addRow("%s initial no date", screen) << s << QStringList {u"DT_INICIAL=31/02/2026"_qs}
                                                        << u"Data inicial inválida, verifique!"_qs << u"DT_INICIAL"_qs;
            QTest::addRow("%s final before initial", screen)
                << s << QStringList {u"DT_INICIAL=10/03/2026"_qs, u"DT_FINAL=09/03/2026"_qs}
                << u"A data final não pode ser menor que a data inicial, verifique!"_qs << u"DT_INICIAL"_qs;
            // A single-day period is accepted, because equal dates do not count as the final date
            // being before the initial one.
            QTest::addRow("%s one day", screen)
                << s << QStringList {u"DT_INICIAL=10/03/2026"_qs, u"DT_FINAL=10/03/2026"_qs} << QString() << QString();
        }
        // This screen words its messages differently, and it reports an unfilled final date as
        // invalid rather than missing.
        const QString procCid = QStringLiteral("TfrmRelIntProcCid");
        QTest::newRow("proc/cid final invalid") << procCid << QStringList {u"DT_FINAL=__/__/____"_qs}
                                                << u"Data final inválida, verifique!"_qs << u"DT_FINAL"_qs;
        QTest::newRow("proc/cid final before initial")
            << procCid << QStringList {u"DT_INICIAL=10/03/2026"_qs, u"DT_FINAL=09/03/2026"_qs}
            << u"Data final não pode ser menor que data inicial, verifique!"_qs << u"DT_INICIAL"_qs;
        QTest::newRow("year book without year") << u"TfrmRelLivroEncerramento"_qs << QStringList {u"ANO="_qs}
                                                << u"É necessário informar um ano, verifique!"_qs << u"ANO"_qs;
        // "20x5" is not a number. The year 2005 in the next row passes.
        QTest::newRow("old book year not a number")
            << u"TfrmRelAntLivroInternamentos"_qs << QStringList {u"ANO=20x5"_qs}
            << u"O ano informado é inválido, verifique!"_qs << u"ANO"_qs;
        QTest::newRow("old book year") << u"TfrmRelAntLivroInternamentos"_qs << QStringList {u"ANO=2005"_qs}
                                       << QString() << QString();
    }

    void checks()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, values);
        QFETCH(QString, message);
        QFETCH(QString, field);
        // refusalOf yields nothing when the screen accepts. Mapping that case to empty strings
        // lets accepted and refused rows go through the same two comparisons.
        const auto refusal = refusalOf(m_db->connection(), *report(screen), valuesOf(values), Now);
        QCOMPARE(refusal ? refusal->message : QString(), message);
        QCOMPARE(refusal ? refusal->parameter : QString(), field);
    }

    // The day listing: one row per admission and day, grouped by day; an
    // admission late on the last day is in; chosen insurers, rooms and beds
    // narrow the rows and their filter lines say so.
    void admissionsByDay()
    {
        Connection &c = m_db->connection();
        Fixtures f(c);
        // Room 101 with beds 1 to 3. The book test below shows the last argument as the bed count:
        // room 501 with 8 gives beds 1 to 8.
        const int room = f.room(101, 0, 3);
        const int other = f.insurer(u"UNIMED"_qs, false);
        // ANA enters the day before and is still in, so she has a row under both days. BIA enters
        // at 23:30 on the last day under the other insurer. CAIO enters ten minutes after
        // midnight, outside the period.
        f.admit(room, 1, QDateTime(Day.addDays(-1), QTime(9, 0)), f.patient(u"ANA DOIS DIAS"_qs));
        f.admit(room, 2, QDateTime(Day, QTime(23, 30)), f.patient(u"BIA TARDE"_qs), other);
        f.admit(room, 3, QDateTime(Day.addDays(1), QTime(0, 10)), f.patient(u"CAIO DEPOIS"_qs));
        const auto reportType = report(u"TfrmRelInternacoesPeriodo"_qs);
        const QString period = u"DT_INICIAL="_qs + dmy(Day.addDays(-1));
        QString text = renderReport(c, *reportType, valuesOf({period, u"DT_FINAL="_qs + dmy(Day)}), Now);
        QVERIFY2(text.contains(u"Relatório de Internações"_qs), qPrintable(text));
        QCOMPARE(details(text).size(), 3); // ANA on both days, BIA on the last
        QVERIFY(text.contains(u"group-header: Data: "_qs + dmy(Day)));
        // The last day has two rows, ANA's and BIA's. Its group header carries the day formatted
        // as dd/mm/yyyy.
        QVERIFY(text.contains(u"group-footer: Total Registros por Dia: 2"_qs));
        QVERIFY(text.contains(u"summary: Total de Registros no Relatório: 3"_qs));
        // With no insurer chosen, the filter line says all insurers.
        QVERIFY(text.contains(u"Convênios: Todos os convênios"_qs));
        QVERIFY(!text.contains(u"CAIO DEPOIS"_qs));
        QVERIFY(text.contains(u"page-footer: RelInternacoesPeriodo | Página 1 de 1"_qs));

        // Choosing only the other insurer leaves BIA's single row, and the filter line switches to
        // "selected only".
        text = renderReport(c, *reportType,
                            valuesOf({period, u"DT_FINAL="_qs + dmy(Day), u"CONVENIOS="_qs + QString::number(other)}),
                            Now);
        QCOMPARE(details(text).size(), 1);
        QVERIFY(text.contains(u"BIA TARDE"_qs));
        QVERIFY(text.contains(u"Convênios: Somente os convênios selecionados"_qs));

        // Room/bed 101/1 keeps both of ANA's rows and drops BIA in bed 2. CAIO's bed 3 adds
        // nothing because he is outside the period.
        text = renderReport(c, *reportType,
                            valuesOf({period, u"DT_FINAL="_qs + dmy(Day), u"QUARTOS_LEITOS=101/1,101/3"_qs}), Now);
        QCOMPARE(details(text).size(), 2);
        QVERIFY(!text.contains(u"BIA TARDE"_qs));
        QVERIFY(text.contains(u"Quartos e Leitos: Somente os quartos e leitos selecionados"_qs));
        // A code that is not a number cannot reach the statement.
        text = renderReport(c, *reportType, valuesOf({period, u"DT_FINAL="_qs + dmy(Day), u"CLIENTES=1) OR (1=1"_qs}),
                            Now);
        // The injected text is dropped as a selection rather than narrowing the rows, so the
        // clients line still says all clients.
        QVERIFY(text.contains(u"Clientes: Todos os clientes"_qs));
    }

    // Discharges, deaths and transfers with their type; the discharge-type
    // selection narrows them.
    void dischargesByDay()
    {
        Connection &c = m_db->connection();
        Fixtures f(c);
        const int room = f.room(201, 0, 3);
        // All three patients enter three days before the day. A leaves at 10:00 with type 11 and B
        // at 22:00 with type 41. The third stays in and must not be listed.
        const int a = f.admit(room, 1, QDateTime(Day.addDays(-3), QTime(9, 0)), f.patient(u"ALTA NORMAL"_qs));
        const int b = f.admit(room, 2, QDateTime(Day.addDays(-3), QTime(9, 0)), f.patient(u"OBITO"_qs));
        f.admit(room, 3, QDateTime(Day.addDays(-3), QTime(9, 0)), f.patient(u"AINDA INTERNADO"_qs));
        f.discharge(a, QDateTime(Day, QTime(10, 0)), 11);
        f.discharge(b, QDateTime(Day, QTime(22, 0)), 41);
        const auto reportType = report(u"TfrmRelAltasObitosPeriodo"_qs);
        const QString first = u"DT_INICIAL="_qs + dmy(Day);
        const QString last = u"DT_FINAL="_qs + dmy(Day);
        QString text = renderReport(c, *reportType, valuesOf({first, last}), Now);
        const QStringList rows = details(text);
        // Only the two discharges on the day are rows. The patient still admitted has none.
        QCOMPARE(rows.size(), 2);
        const QString discharge = rows.filter(u"ALTA NORMAL"_qs).value(0);
        // The discharge row carries its type word and room/bed 201/1 as whole cells between column
        // separators.
        QVERIFY2(discharge.contains(u"| ALTA |"_qs) && discharge.contains(u"| 201/1 |"_qs), qPrintable(text));
        QVERIFY(rows.filter(u"| OBITO |"_qs).value(0).contains(u"OBITO"_qs));
        QVERIFY(text.contains(u"Tipo de Alta: Todas as altas"_qs));
        // Choosing type 41 keeps only B's row. The filter line wording is compared exactly as the
        // report prints it.
        text = renderReport(c, *reportType, valuesOf({first, last, u"ALTAS=41"_qs}), Now);
        QCOMPARE(details(text).size(), 1);
        QVERIFY(text.contains(u"Tipo de Alta: Somentes as altas selecionadas"_qs));
    }

    // An admission once per distinct room in the period; " - " while in hospital.
    void admissionsTotal()
    {
        Connection &c = m_db->connection();
        Fixtures f(c);
        const int room = f.room(301, 0, 2);
        // The patient enters bed 1 the day before and moves to bed 2 at 08:00 on the day, so the
        // total report lists two places for the one admission.
        const int a = f.admit(room, 1, QDateTime(Day.addDays(-1), QTime(9, 0)), f.patient(u"MUDOU DE LEITO"_qs));
        f.move(a, 'L', room, 2, QDateTime(Day, QTime(8, 0)));
        const QString text
            = renderReport(c, *report(u"TfrmRelTotalInternamentosPeriodo"_qs),
                           valuesOf({u"DT_INICIAL="_qs + dmy(Day.addDays(-1)), u"DT_FINAL="_qs + dmy(Day)}), Now);
        const QStringList rows = details(text);
        QCOMPARE(rows.size(), 2);
        // Row order between the two places is not fixed, so the bed-1 row may be either one.
        QVERIFY2(rows.at(0).contains(u"| 301/1 |"_qs) || rows.at(1).contains(u"| 301/1 |"_qs), qPrintable(text));
        // The first row must hold the dash. Either padding around it is accepted.
        QVERIFY(rows.at(0).contains(u"|  -  |"_qs) || rows.at(0).contains(u"| - |"_qs));
        QVERIFY(text.contains(u"summary: Total de Registros no Relatório: 2"_qs));
    }

    // The three layouts; an admission without a procedure counts 0; the
    // diagnosis chosen by its text code narrows the rows.
    void procedureAndDiagnosis()
    {
        Connection &c = m_db->connection();
        Fixtures f(c);
        // The diagnosis and procedure codes used below are set up through the fixtures first.
        f.susCode(u"J189"_qs, u"0303140151"_qs);
        const int room = f.room(401, 0, 2);
        const int a = f.admit(room, 1, QDateTime(Day, QTime(9, 0)), f.patient(u"COM PROCEDIMENTO"_qs));
        const int b = f.admit(room, 2, QDateTime(Day, QTime(10, 0)), f.patient(u"SEM PROCEDIMENTO"_qs));
        // Only A gets a diagnosis. UPDATE OR INSERT … MATCHING keeps one auxiliary row per
        // admission even if one already exists.
        c.execute(u"UPDATE OR INSERT INTO INT_INTERNAMENTOS_AUX (CD_INTERNAMENTO, CID10_1) VALUES (?, ?) "
                  "MATCHING (CD_INTERNAMENTO)"_qs,
                  {a, u"J189"_qs});
        // The procedure row's id comes from its generator, so the test never picks ids. Only A has
        // a procedure.
        c.execute(u"INSERT INTO INT_PROCEDIMENTO_CIH (ID, CD_INTERNACAO, CD_PROCEDIMENTO) "
                  "VALUES (NEXT VALUE FOR GEN_INT_PROCEDIMENTO_CIH_ID, ?, ?)"_qs,
                  {a, u"0303140151"_qs});
        // B has no diagnosis and no procedure. Under layout 0 it gives the row with empty codes
        // and a count of 0.
        Q_UNUSED(b);
        const auto reportType = report(u"TfrmRelIntProcCid"_qs);
        const QString first = u"DT_INICIAL="_qs + dmy(Day);
        const QString last = u"DT_FINAL="_qs + dmy(Day);

        // Layout 0 groups by diagnosis and procedure with a count column. A's row starts with J189
        // and the procedure code, and the summary reports one record.
        QString text = renderReport(c, *reportType, valuesOf({first, last, u"TIPO=0"_qs}), Now);
        QVERIFY2(text.contains(u"columns: CID10 | Procedimento | QUANTIDADE"_qs), qPrintable(text));
        QVERIFY(text.contains(u"detail: J189 | 0303140151 - "_qs));
        QVERIFY(text.contains(u"|  | 0"_qs));
        QVERIFY(text.contains(u"summary: Total de Registro no Relatório: 1"_qs));

        // Layout 1 adds the patient column. A's row ends with its count of 1.
        text = renderReport(c, *reportType, valuesOf({first, last, u"TIPO=1"_qs}), Now);
        QVERIFY(text.contains(u"columns: CID10 | Procedimento | PACIENTE | QUANTIDADE"_qs));
        QVERIFY(text.contains(u"COM PROCEDIMENTO | 1"_qs));

        // The diagnosis is chosen by its text code J189, which must narrow the rows to A alone.
        text = renderReport(c, *reportType, valuesOf({first, last, u"TIPO=2"_qs, u"CIDS=J189"_qs}), Now);
        QCOMPARE(details(text).size(), 1);
        QVERIFY(text.contains(u"COM PROCEDIMENTO"_qs));
        QVERIFY(text.contains(u"summary: Total de Registro no Relatório: 1"_qs));
        QVERIFY(text.contains(u"Médicos: Todos os Médicos"_qs));
        // A patient code with no record matches nothing. That gives zero rows while the filter
        // line still says "selected only".
        text = renderReport(c, *reportType,
                            valuesOf({first, last, u"PROCEDIMENTOS=0303140151"_qs, u"PACIENTES=999999"_qs}), Now);
        QCOMPARE(details(text).size(), 0);
        QVERIFY(text.contains(u"Pacientes: Somente Selecionados"_qs));
    }

    // A period typed as dates takes in the whole of its last day in every
    // period report: what happens at 23:30 on it is listed, what happens
    // ten minutes after midnight is not.
    void lastDayIsWhole_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // The admission reports are judged by admission times. The discharge report is judged by
        // discharge times, so its names differ.
        QTest::newRow("by day") << u"TfrmRelInternacoesPeriodo"_qs << QStringList() << u"ENTROU TARDE"_qs
                                << u"ENTROU DEPOIS"_qs;
        QTest::newRow("total") << u"TfrmRelTotalInternamentosPeriodo"_qs << QStringList() << u"ENTROU TARDE"_qs
                               << u"ENTROU DEPOIS"_qs;
        // Layout 1 is used so that patient names appear in the rows.
        QTest::newRow("procedure and diagnosis")
            << u"TfrmRelIntProcCid"_qs << QStringList {u"TIPO=1"_qs} << u"ENTROU TARDE"_qs << u"ENTROU DEPOIS"_qs;
        QTest::newRow("discharges") << u"TfrmRelAltasObitosPeriodo"_qs << QStringList() << u"SAIU TARDE"_qs
                                    << u"SAIU DEPOIS"_qs;
    }

    void lastDayIsWhole()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, extra);
        QFETCH(QString, in);
        QFETCH(QString, out);
        Connection &c = m_db->connection();
        // The same fixture serves every row. The period runs from the day before up to Day.
        lastDayFixture(c);
        const QStringList values
            = QStringList {u"DT_INICIAL="_qs + dmy(Day.addDays(-1)), u"DT_FINAL="_qs + dmy(Day)} + extra;
        const QString text = renderReport(c, *report(screen), valuesOf(values), Now);
        const QStringList rows = details(text);
        // filter matches substrings, so a name found inside any detail row counts as listed.
        QVERIFY2(!rows.filter(in).isEmpty(), qPrintable(text));
        QVERIFY2(rows.filter(out).isEmpty(), qPrintable(text));
    }

    // The spreadsheet export of a period report: a caption row, then one row
    // per admission with its values.
    void periodReportSpreadsheet()
    {
        Connection &c = m_db->connection();
        lastDayFixture(c);
        const auto reportType = report(u"TfrmRelTotalInternamentosPeriodo"_qs);
        // The document is built directly rather than through renderReport, so the same loaded
        // document is rendered as text and written out. The screen defaults come first and the
        // typed dates are merged over them.
        ReportContext context = ReportContext::of(c, 1, u"admin"_qs, true, Now);
        ReportValues values = reportType->defaults(context);
        values.merge(valuesOf({u"DT_INICIAL="_qs + dmy(Day.addDays(-1)), u"DT_FINAL="_qs + dmy(Day)}));
        const auto document = ReportDocument::load(c, reportType->build(values, context));
        const QStringList shown = details(ReportText::render(document));
        QTemporaryDir dir;
        const QString path = dir.filePath(u"periodo.xlsx"_qs);
        // write returns the number of data rows, which must equal the detail rows shown in the
        // text.
        QCOMPARE(ReportSpreadsheet::write(*document, path), qsizetype(shown.size()));
        const QStringList rows = spreadsheetRows(path);
        // An empty read while python3 is absent skips the test instead of failing it.
        if (rows.isEmpty() && QStandardPaths::findExecutable(u"python3"_qs).isEmpty())
            QSKIP("python3 is not installed");
        // One caption row sits above the data rows.
        QCOMPARE(rows.size(), shown.size() + 1);
        QVERIFY2(rows.at(0).contains(u"Intern. | Cliente | Convênio | Médico"_qs), qPrintable(rows.join(u'\n')));
        // The admission code is looked up rather than assumed, since the database assigns it.
        const int late = c.scalar(u"SELECT I.CD_INTERNAMENTO FROM INT_INTERNAMENTOS I JOIN CLIENTES C "
                                  "ON C.REGISTRO = I.CD_PACIENTE WHERE C.NOME = 'ENTROU TARDE'"_qs)
                             .toInt();
        const QStringList lateRows = rows.filter(u"ENTROU TARDE"_qs);
        QCOMPARE(lateRows.size(), 1);
        // The late row holds the code as a "label: code |" cell, and its room/bed is 401/1.
        QVERIFY2(lateRows.at(0).contains(u": %1 | "_qs.arg(late)), qPrintable(lateRows.at(0)));
        QVERIFY(lateRows.at(0).contains(u"401/1"_qs));
        // SAIU TARDE was admitted before the period and still has its row, while ENTROU DEPOIS
        // entered after the last day.
        QVERIFY(rows.filter(u"SAIU TARDE"_qs).size() == 1);
        QVERIFY(rows.filter(u"ENTROU DEPOIS"_qs).isEmpty());
    }

    // A year without admissions: both terms and the fixed legends, no
    // discharge type 9999, the number of pages in the closing term, and no
    // director when the configured key is not a code.
    void bookOfAnEmptyYear_data()
    {
        // director is the configured key, where "%1" is replaced by the real physician's code.
        // printed is the name expected in the director line, empty when no director line should
        // appear.
        QTest::addColumn<QString>("director");
        QTest::addColumn<QString>("printed");
        QTest::newRow("configured") << u"%1"_qs << u"DRA. DIRETORA"_qs;
        QTest::newRow("cleared") << QString() << QString();
        QTest::newRow("not a code") << u"abc"_qs << QString();
        // A numeric code with no physician behind it prints no director, just as an empty or
        // non-numeric key does.
        QTest::newRow("nobody") << u"99999"_qs << QString();
    }

    void bookOfAnEmptyYear()
    {
        QFETCH(QString, director);
        QFETCH(QString, printed);
        Connection &c = m_db->connection();
        Fixtures f(c);
        // Three physicians and three specialties, two to a line, give lines of 2 and then 1. The
        // eight beds give 6 and then 2.
        const int physician = f.physician(u"DRA. DIRETORA"_qs);
        f.physician(u"DR. SEGUNDO"_qs);
        f.physician(u"DR. TERCEIRO"_qs);
        f.specialty(u"CLÍNICA"_qs);
        f.specialty(u"CIRURGIA"_qs);
        f.specialty(u"PEDIATRIA"_qs);
        f.room(501, 0, 8);
        // Discharge type 9999 is inserted so the test can check it stays out of the legend and out
        // of its count.
        c.execute(u"INSERT INTO INT_TIPO_ALTA (CD_TIPO_ALTA, NM_TIPO_ALTA) VALUES (9999, 'NÃO LISTAR')"_qs);
        // The city printed in the dated line of the terms.
        c.execute(u"UPDATE EMPRESA SET NM_CIDADE = 'CURITIBA' WHERE CODIGO = 1"_qs);
        // The key is stored as the configuration value. "%1" becomes the physician's code only in
        // the configured row.
        ConfigStore(c).GloSetConfigSystemValue(u"EMPRESA"_qs, u"FL_MEDICO_PRINCIPAL"_qs, u"1"_qs,
                                               director.contains(u"%1"_qs) ? director.arg(physician) : director);
        // The clock of 5 March 2015 makes the dated line "CURITIBA , 05 de março de 2015".
        const QString text = renderReport(c, *report(u"TfrmRelLivroEncerramento"_qs), valuesOf({u"ANO=2015"_qs}),
                                          QDateTime(QDate(2015, 3, 5), QTime(10, 0)));
        for (const char16_t *part : {u"TERMO DE ABERTURA", u"LEGENDA DE MÉDICOS", u"LEGENDA DE ESPECIALIDADES",
                                     u"LEGENDA DE QUARTO E LEITO", u"LEGENDA DE ALTAS", u"INTERNAMENTOS",
                                     u"TERMO DE ENCERRAMENTO", u"Ano: 2015", u"CURITIBA , 05 de março de 2015"})
            QVERIFY2(text.contains(QStringView(part)), qPrintable(QStringView(part).toString() + u'\n' + text));
        QVERIFY(text.contains(u"DRA. DIRETORA"_qs)); // the physicians' legend
        // Only the configured row prints the director line. The other three rows print none.
        QCOMPARE(text.contains(u"O diretor clínico responsável: DRA. DIRETORA"_qs), !printed.isEmpty());
        // Part of the fixed legends, present without any fixture having inserted it.
        QVERIFY(text.contains(u"TRANSFERIDO PARA OUTRO ESTABELECIMENTO"_qs));
        QVERIFY(!text.contains(u"NÃO LISTAR"_qs));
        // The admissions part keeps its sector group header even with no rows.
        QVERIFY(text.contains(u"group-header: Setor: "_qs));
        // The legends side by side: two entries to a line, room and bed
        // codes six to a line.
        const struct
        {
            // Each legend has its section title, its entries per line and the query that counts
            // its entries in the database.
            const char16_t *title;
            int across;
            const char16_t *count;
        } legends[] = {
            {u"LEGENDA DE MÉDICOS", 2, u"SELECT COUNT(*) FROM MEDICOS"},
            {u"LEGENDA DE ESPECIALIDADES", 2, u"SELECT COUNT(*) FROM GLO_ESPECIALIDADES"},
            {u"LEGENDA DE ALTAS", 2, u"SELECT COUNT(*) FROM INT_TIPO_ALTA WHERE CD_TIPO_ALTA <> 9999"},
            {u"LEGENDA DE QUARTO E LEITO", 6, u"SELECT COUNT(*) FROM INT_LEITO"},
        };
        for (const auto &l : legends) {
            // The count comes from the database, so rows already there are included. rows > across
            // makes sure at least a full line and a remainder are compared, for example 3 at 2
            // across giving 2 and 1.
            const int rows = c.scalar(QStringView(l.count).toString()).toInt();
            QVERIFY(rows > l.across);
            QCOMPARE(entriesPerLine(text, QStringView(l.title).toString()), linesOf(rows, l.across));
        }
        // Room 501's eight beds at six to a line come out as 6 and then 2, each entry written as
        // room | bed.
        QVERIFY2(text.contains(u"detail: 501 | 1 || 501 | 2 || 501 | 3 || 501 | 4 || 501 | 5 || 501 | 6\n"
                               "detail: 501 | 7 || 501 | 8\n"_qs),
                 qPrintable(text));
        // Professions, cities and insurers come from the year's admissions, so an empty year shows
        // none of their lines.
        for (const char16_t *yearly : {u"LEGENDA DE PROFISSÃO", u"LEGENDA DE CIDADE", u"LEGENDA DE CONVÊNIO"})
            QCOMPARE(entriesPerLine(text, QStringView(yearly).toString()), QList<int>());
        // Each page marker counts one page. The closing term must state the same count, and even
        // an empty year runs to at least nine pages.
        const qsizetype pages = text.count(u"--- página"_qs);
        QVERIFY(pages >= 9);
        QVERIFY(text.contains(u"Este livro contém %1 folhas"_qs.arg(pages)));
    }

    // A year's admissions, one line each under their day, in both books.
    void bookOfAYear()
    {
        Connection &c = m_db->connection();
        Fixtures f(c);
        const int room = f.room(601, 0, 2);
        // Admitted and discharged on 5 March 2015 with type 11. The other patient enters at
        // midnight on 1 January 2016, just past the year.
        const int a = f.admit(room, 1, QDateTime(QDate(2015, 3, 5), QTime(9, 15)), f.patient(u"JOSE DO LIVRO"_qs));
        f.discharge(a, QDateTime(QDate(2015, 3, 5), QTime(18, 0)), 11);
        f.admit(room, 2, QDateTime(QDate(2016, 1, 1), QTime(0, 0)), f.patient(u"OUTRO ANO"_qs));
        QString text = renderReport(c, *report(u"TfrmRelLivroEncerramento"_qs), valuesOf({u"ANO=2015"_qs}), Now);
        QStringList rows = details(text);
        QVERIFY2(text.contains(u"group-header: 05/03/2015"_qs), qPrintable(text));
        // The row gives admission time, room, bed, discharge time and discharge type in that
        // order.
        QVERIFY(text.contains(u"05/03/2015 09:15 | 601 | 1 | 05/03/2015 18:00 | 11 | 1 |"_qs));
        QVERIFY(!text.contains(u"OUTRO ANO"_qs));
        // The year's insurers, two to a line; the professions three to a line.
        QCOMPARE(entriesPerLine(text, u"LEGENDA DE CONVÊNIO"_qs), QList<int>({1}));
        // Room 602 takes two admissions under new insurers and four profession patients in beds 3
        // to 6.
        const int other = f.room(602, 0, 6);
        f.admit(other, 1, QDateTime(QDate(2015, 4, 1), QTime(8, 0)), 0, f.insurer(u"UNIMED"_qs, false));
        f.admit(other, 2, QDateTime(QDate(2015, 5, 1), QTime(8, 0)), 0, f.insurer(u"AMIL"_qs, false));
        int bed = 2;
        for (const char16_t *profession : {u"PEDREIRO", u"PROFESSORA", u"MOTORISTA", u"ENFERMEIRA"}) {
            // The next free code keeps profession codes distinct. The code also moves each
            // admission one more day into June.
            const int code = c.scalar(u"SELECT COALESCE(MAX(CD_PROFISSAO), 0) + 1 FROM PROFISSOES"_qs).toInt();
            c.execute(u"INSERT INTO PROFISSOES (CD_PROFISSAO, NM_PROFISSAO) VALUES (?, ?)"_qs,
                      {code, QStringView(profession).toString()});
            const int patient = f.patient(QStringView(profession).toString());
            c.execute(u"UPDATE CLIENTES SET CD_PROFISSAO = ? WHERE REGISTRO = ?"_qs, {code, patient});
            f.admit(other, ++bed, QDateTime(QDate(2015, 6, 1).addDays(code), QTime(8, 0)), patient);
        }
        text = renderReport(c, *report(u"TfrmRelLivroEncerramento"_qs), valuesOf({u"ANO=2015"_qs}), Now);
        // Two new insurers plus the earlier one make 3 entries, two to a line, so 2 then 1. Four
        // professions three to a line give 3 then 1.
        QCOMPARE(entriesPerLine(text, u"LEGENDA DE CONVÊNIO"_qs), QList<int>({2, 1}));
        QCOMPARE(entriesPerLine(text, u"LEGENDA DE PROFISSÃO"_qs), QList<int>({3, 1}));

        // The old book reads the older tables. OUTRO ANO's patient code is reused for an admission
        // in 2004.
        const int patient = c.scalar(u"SELECT REGISTRO FROM CLIENTES WHERE NOME = 'OUTRO ANO'"_qs).toInt();
        c.execute(u"INSERT INTO TIPOSAIDA (CODIGO, DESCRICAO) VALUES (1, 'ALTA MELHORADO')"_qs);
        // Exit type 9999 is inserted again to check that the old book omits it.
        c.execute(u"INSERT INTO TIPOSAIDA (CODIGO, DESCRICAO) VALUES (9999, 'NÃO LISTAR')"_qs);
        c.execute(u"INSERT INTO ESPECIALIDADES (CODIGO, ESPECIALIDADE) VALUES (3, 'CLINICA ANTIGA')"_qs);
        c.execute(u"INSERT INTO QUARTOS (QUARTO, LEITO, SETOR, APOSENTO, CLINICA) VALUES (12, 2, NULL, NULL, 3)"_qs);
        c.execute(u"INSERT INTO INTERNA (INTERNA, CLIENTE, PRONTUARIO, CODI_ESP, QUARTO, LEITO, DATA, DATASAIDA, "
                  "TIPOSAIDA) VALUES (77, ?, '45', 3, 12, 2, '2004-06-01 10:00', '2004-06-03 08:00', 1)"_qs,
                  {patient});
        text = renderReport(c, *report(u"TfrmRelAntLivroInternamentos"_qs), valuesOf({u"ANO=2004"_qs}), Now);
        rows = details(text);
        // Admission and record numbers are padded to six digits, followed by the patient's code
        // and name.
        QVERIFY2(text.contains(u"000077 | 000045 | %1 - OUTRO ANO"_qs.arg(patient)), qPrintable(text));
        QVERIFY(text.contains(u"000003 | CLINICA ANTIGA"_qs));
        QVERIFY(text.contains(u"000001 | ALTA MELHORADO"_qs));
        QVERIFY(!text.contains(u"NÃO LISTAR"_qs));
        // Grouped by specialty, with room 12 bed 2 on the line right under the header.
        QVERIFY(text.contains(u"group-header: Especialidade: 3 - CLINICA ANTIGA\ndetail: 12 | 2\n"_qs));
    }

private:
    // Admitted late on the last day and just after it; discharged late on
    // the last day and just after it.
    static void lastDayFixture(Connection &c)
    {
        Fixtures f(c);
        const int room = f.room(401, 0, 4);
        f.admit(room, 1, QDateTime(Day, QTime(23, 30)), f.patient(u"ENTROU TARDE"_qs));
        f.admit(room, 2, QDateTime(Day.addDays(1), QTime(0, 10)), f.patient(u"ENTROU DEPOIS"_qs));
        // Both discharged patients enter two days before Day, so they are inside the period by
        // admission and only their discharge times differ.
        const int late = f.admit(room, 3, QDateTime(Day.addDays(-2), QTime(9, 0)), f.patient(u"SAIU TARDE"_qs));
        const int after = f.admit(room, 4, QDateTime(Day.addDays(-2), QTime(9, 0)), f.patient(u"SAIU DEPOIS"_qs));
        f.discharge(late, QDateTime(Day, QTime(23, 30)), 11);
        f.discharge(after, QDateTime(Day.addDays(1), QTime(0, 10)), 11);
    }

    // Made in init and destroyed in cleanup, so each test function owns one database.
    std::unique_ptr<TestDatabase> m_db;
};

CORVALIS_TEST_MAIN(tst_PeriodReports)
#include "tst_PeriodReports.moc"
