// The patient history (F8): what each list shows for one patient and one
// admission on a small fixture (a table of cases), what the screen does
// with a patient who is not there, a man's history without the births tab,
// and the SUS export offered for SUS admissions only, written again to the
// SUS billing database through the export ledger.

#include "DialogRecorder.h"
#include "MovementTestSupport.h"
#include "TestMain.h"
#include "TestSession.h"

#include "PatientHistory.h"
#include "TfrmHistoricoPaciente.h"
#include "db/Connection.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXLockup.h"

#include <QAction>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Checks the patient history screen and the PatientHistory queries behind it against one shared
// set of rows built by Desk. Each test builds a fresh Desk. The list test reads PatientHistory
// directly and turns each returned row into a "a | b | c" text with texts(). The screen tests
// drive TfrmHistoricoPaciente through patient lookup, the history button and the chosen grid row,
// then read counters and fields. The SUS test builds its own data through Hospital, so a confirmed
// discharge has already written a billing row that the export must overwrite. T0, 04/05 09:30, is
// the base of every date in Desk, so the expected "dd/MM hh:mm" texts follow from it.
const QDateTime T0(QDate(2026, 5, 4), QTime(9, 30));

// Maria: a first admission under SUS (room 10 bed 1, moved to bed 2, a
// second physician, discharged to another hospital with diagnoses and an
// infection-control procedure, returned, discharged again), a second one
// under a private insurer still open, and an emergency-care record.
// João: one admission whose principal diagnosis is not in the CID table.
struct Desk
{
    // Builds every row in one pass, each step on the codes returned by the steps before it.
    // Maria's first admission gets a bed move and a physician change a day after T0, then a
    // discharge marked 'R' and a later one with a death document and a transfer. Its order (admit,
    // move, discharge, return) matches the dates the history lists sort by.
    Desk()
        : c(s.connection())
        , f(s.fixtures())
    {
        // City 41 is the one Maria's address and the transfer row point to, so both lists resolve
        // it to a name.
        c.execute(QStringLiteral("INSERT INTO CEP (COD, CIDADE, UF) VALUES (41, 'Curitiba', 'PR')"));
        setor = f.sector(QStringLiteral("Posto A"));
        f.room(10, setor, 2);
        maria = f.patient(QStringLiteral("MARIA DA SILVA"), QDate(1970, 2, 3), QStringLiteral("P-77"));
        // The address is stored in mixed case; the patient list is expected to return it
        // upper-cased ("Rua xv" to "RUA XV").
        c.execute(QStringLiteral("UPDATE CLIENTES SET CODCIDADE = 41, BAIRRO = 'Centro', ENDERECO = 'Rua xv' "
                                 "WHERE REGISTRO = ?"),
                  {maria});
        joao = f.patient(QStringLiteral("JOAO"));
        // João is marked as a man so the screen can hide the births tab for him.
        c.execute(QStringLiteral("UPDATE CLIENTES SET SEXO = 'MASCULINO' WHERE REGISTRO = ?"), {joao});
        particular = f.insurer(QStringLiteral("UNIMED"), false);

        primeira = f.admit(10, 1, T0, maria);
        // Bed move one day after admission: 05/05 09:30 in the rooms list, ahead of the
        // admission's own 04/05 09:30 row.
        f.move(primeira, 'L', 10, 2, T0.addDays(1));
        segundoMedico = f.physician(QStringLiteral("DR. SEGUNDO"));
        // Sixty seconds after the bed move, giving the 05/05 09:31 physician row.
        f.move(primeira, 'M', segundoMedico, 0, T0.addDays(1).addSecs(60));
        altaRetornada = f.discharge(primeira, T0.addDays(2), 11);
        // This discharge becomes the return: its TIPO_ALTA is overwritten with 'R', which the
        // discharges list shows as RETORNO.
        c.execute(QStringLiteral("UPDATE INT_ALTAS SET TIPO_ALTA = 'R' WHERE CD_ALTA = ?"), {altaRetornada});
        alta = f.discharge(primeira, T0.addDays(3), 31);
        // Only this discharge has a death document; the return shows '-' in that column.
        c.execute(QStringLiteral("UPDATE INT_ALTAS SET NR_DOC_OBITO = '123' WHERE CD_ALTA = ?"), {alta});
        c.execute(QStringLiteral("INSERT INTO INT_ALTA_TRANSFERENCIA (ID, CD_ALTA, NM_ENTIDADE_REMOCAO, CD_CIDADE, "
                                 "MOTIVO) VALUES (1, ?, 'HOSPITAL REGIONAL', 41, 'UTI')"),
                  {alta});
        // A01 gets a procedure code and B02 none, so the diagnoses and infection-control lists can
        // be checked against codes the fixture registered.
        f.susCode(QStringLiteral("A01"), QStringLiteral("0303010010"));
        f.susCode(QStringLiteral("B02"));
        c.execute(QStringLiteral("INSERT INTO INT_INTERNAMENTOS_AUX (CD_INTERNAMENTO, CID10_1, CID10_2) "
                                 "VALUES (?, 'A01', 'B02')"),
                  {primeira});
        c.execute(QStringLiteral("INSERT INTO INT_CIH_INTERNACAO (CD_INTERNACAO, PROC_REA) VALUES (?, '0303010010')"),
                  {primeira});
        // A birth linked to the first admission, which makes the births counter 1 and fills the
        // births list for Maria.
        c.execute(QStringLiteral("INSERT INTO INT_PARTOS (ID, CD_INTERNAMENTO, DT_NASCIMENTO, SEXO, TP_PARTO, "
                                 "NAT_VIVO, PERIODO_GESTACAO, UND_PERIODO_GESTACAO) "
                                 "VALUES (1, ?, ?, 'M', 'C', 'T', 38, 'S')"),
                  {primeira, T0.addDays(1)});

        // T0 plus 30 days is 03/06 09:30, under the private insurer; as the latest admission it
        // leads the admissions list.
        segunda = f.admit(10, 1, T0.addDays(30), maria, particular);
        pronto = f.admit(10, 2, T0.addDays(40), maria);
        // Type 'P' marks an emergency-care record; the admissions list leaves it out, so Maria
        // shows two admissions, not three.
        c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET TP_INTERNAMENTO = 'P' WHERE CD_INTERNAMENTO = ?"),
                  {pronto});

        daJoao = f.admit(10, 2, T0.addDays(5), joao);
        // Z99 was never registered with susCode, so João's principal diagnosis is unknown to the
        // lookup.
        c.execute(QStringLiteral("INSERT INTO INT_INTERNAMENTOS_AUX (CD_INTERNAMENTO, CID10_1, CID10_2) "
                                 "VALUES (?, 'Z99', 'B02')"),
                  {daJoao});
    }

    // Members are built in declaration order: c and f are initialised from s, so s must stay
    // declared before them.
    DialogRecorder dialogs;
    TestSession s;
    Connection &c;
    Fixtures f;
    // Codes returned by the fixtures, zero until the constructor fills them.
    int setor = 0, maria = 0, joao = 0, particular = 0, segundoMedico = 0;
    int primeira = 0, segunda = 0, pronto = 0, daJoao = 0, alta = 0, altaRetornada = 0;
};

// The rows of a list as "a | b | c" texts of the given columns.
QStringList texts(const RowSet &rows, const QStringList &columns)
{
    QStringList out;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QStringList cells;
        for (const QString &column : columns) {
            const QVariant v = rows.value(r, column);
            // Date-times become "dd/MM hh:mm" so rows compare without seconds; every other value
            // is trimmed, so padded text columns still match.
            cells << (v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("dd/MM hh:mm"))
                                                         : v.toString().trimmed());
        }
        out << cells.join(QStringLiteral(" | "));
    }
    return out;
}

} // namespace

class tst_HistoricoPaciente : public QObject
{
    Q_OBJECT
private slots:
    void listsOfOnePatient_data();
    void listsOfOnePatient();
    void aPatientWhoIsNotThere();
    void aMansHistoryHasNoBirthsTab();
    void theScreenFollowsTheChosenAdmission();
    void susExportOnlyForSusAdmissions();
};

// Each row names one PatientHistory list and the rows it should return. %1 to %6 stand for codes
// known only once Desk runs: %1 first admission, %2 second, %3 insurer, %4 second physician, %5
// final discharge, %6 the return.
void tst_HistoricoPaciente::listsOfOnePatient_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("patient: texts upper-cased, city by its code")
        << u"patient"_qs << QStringList {u"FEMININO | CENTRO | RUA XV | CURITIBA | P-77"_qs};
    // Admissions, latest first: the private one on 03/06 with insurer code and name, then the SUS
    // one on 04/05.
    QTest::newRow("admissions: in-patient only, latest first, code - name")
        << u"admissions"_qs << QStringList {u"%2 | 03/06 09:30 | %3 - UNIMED"_qs, u"%1 | 04/05 09:30 | 1 - "_qs};
    QTest::newRow("rooms and beds: latest first")
        << u"rooms"_qs << QStringList {u"05/05 09:30 | 10 | 2"_qs, u"04/05 09:30 | 10 | 1"_qs};
    QTest::newRow("physicians: latest first")
        << u"physicians"_qs << QStringList {u"05/05 09:31 | %4 - DR. SEGUNDO"_qs, u"04/05 09:30 | "_qs};
    QTest::newRow("discharges and returns: latest first, '-' without a death document")
        << u"discharges"_qs
        << QStringList {u"%5 | 07/05 09:30 | ALTA | 123 | 31 - "_qs,
                        u"%6 | 06/05 09:30 | RETORNO | - | 11 - TIPO 11"_qs};
    QTest::newRow("transfer of the discharge")
        << u"transfer"_qs << QStringList {u"Curitiba / PR | HOSPITAL REGIONAL | UTI"_qs};
    QTest::newRow("births") << u"births"_qs << QStringList {u"MASCULINO | CESAREA | NATIVIVO | 38 SEMANA(S)"_qs};
    QTest::newRow("diagnoses: code - name, missing ones empty") << u"diagnoses"_qs << QStringList {u"A01 - "_qs};
    // João's principal diagnosis Z99 is not in the table, so the whole diagnoses query returns no
    // row at all.
    QTest::newRow("diagnoses: an unknown principal one empties all four") << u"diagnoses of João"_qs << QStringList {};
    QTest::newRow("infection-control procedure") << u"procedure"_qs << QStringList {u"0303010010 - "_qs};
}

void tst_HistoricoPaciente::listsOfOnePatient()
{
    QFETCH(QString, list);
    QFETCH(QStringList, expected);
    Desk d;
    PatientHistory h(d.c);
    // Its order fixes the placeholder numbers: the code at index i replaces "%(i+1)".
    const QList<int> codes = {d.primeira, d.segunda, d.particular, d.segundoMedico, d.alta, d.altaRetornada};
    // Editing by reference rewrites the fetched expected list in place before comparing.
    for (QString &e : expected) {
        for (int i = 0; i < codes.size(); ++i)
            e.replace(u"%"_qs + QString::number(i + 1), QString::number(codes.at(i)));
    }
    QStringList got;
    if (list == u"patient")
        got = texts(h.patient(d.maria), {u"SEXO"_qs, u"BAIRRO"_qs, u"ENDERECO"_qs, u"CIDADE"_qs, u"PRONTUARIO"_qs});
    else if (list == u"admissions")
        got = texts(h.admissions(d.maria), {u"CD_INTERNAMENTO"_qs, u"DT_INTERNACAO"_qs, u"CONVENIO"_qs});
    else if (list == u"rooms")
        got = texts(h.roomsAndBeds(d.primeira), {u"DT_MOVIMENTO"_qs, u"VALOR1"_qs, u"VALOR2"_qs});
    else if (list == u"physicians")
        got = texts(h.physicians(d.primeira), {u"DT_MOVIMENTO"_qs, u"MEDICO"_qs});
    else if (list == u"discharges")
        got = texts(h.discharges(d.primeira),
                    {u"CD_ALTA"_qs, u"DT_ALTA"_qs, u"ALTA_RETORNO"_qs, u"NR_DOC_OBITO"_qs, u"TIPO_ALTA"_qs});
    else if (list == u"transfer")
        got = texts(h.transfer(d.alta), {u"CIDADE_UF"_qs, u"NM_ENTIDADE_REMOCAO"_qs, u"MOTIVO"_qs});
    else if (list == u"births")
        got = texts(h.births(d.primeira), {u"SEXO"_qs, u"PARTO"_qs, u"NASCIDO"_qs, u"GESTACAO"_qs});
    else if (list == u"diagnoses")
        got = texts(h.diagnoses(d.primeira), {u"CID_PRIMARIO"_qs});
    else if (list == u"diagnoses of João")
        got = texts(h.diagnoses(d.daJoao), {u"CID_PRIMARIO"_qs});
    else if (list == u"procedure")
        got = texts(h.infectionControl(d.primeira), {u"PROCEDIMENTO"_qs});
    // Names the fixture left to the defaults are compared by their start.
    QCOMPARE(got.size(), expected.size());
    // A prefix match, because names such as the default insurer's or physician's are whatever the
    // fixtures chose; only their start is fixed.
    for (int i = 0; i < got.size(); ++i)
        QVERIFY2(got.at(i).startsWith(expected.at(i)), qPrintable(got.join(u'\n')));
}

// Before a patient is chosen every counter is zero and the history button only shows
// NoPatientChosen.
void tst_HistoricoPaciente::aPatientWhoIsNotThere()
{
    Desk d;
    TfrmHistoricoPaciente tela(d.s.session());
    // The form lives on the stack, so it must not delete itself when closed.
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(tela.counters(),
             QStringList({u"Internamentos: 0."_qs, u"Médicos: 0."_qs, u"Quarto/Leito: 0."_qs, u"Alta/Retorno: 0."_qs,
                          u"Nascimentos: 0."_qs}));
    tela.btnHistoricoClick();
    QCOMPARE(d.dialogs.lastText(), PatientHistory::NoPatientChosen);

    // Looking Maria up by code fills her fields, the city upper-cased and the birth date as
    // dd/MM/yyyy.
    tela.patient()->codeEdit()->setText(QString::number(d.maria));
    tela.patient()->FindRecord(false);
    QCOMPARE(tela.field(u"edtCIDADE"_qs), u"CURITIBA"_qs);
    QCOMPARE(tela.field(u"edtNASCIMENTO"_qs), u"03/02/1970"_qs);
    // A code with no patient brings the "not found" message, clears the fields filled before and
    // leaves the admissions grid empty.
    tela.patient()->codeEdit()->setText(u"999999"_qs);
    tela.patient()->FindRecord(false);
    QCOMPARE(d.dialogs.lastText(), u"Cliente não localizado, verifique!"_qs);
    QCOMPARE(tela.field(u"edtCIDADE"_qs), QString());
    QVERIFY(tela.admissions()->isEmpty());
}

// The births tab is found by its caption and is expected hidden for João and shown for Maria on
// the same form, so the tab follows each lookup.
void tst_HistoricoPaciente::aMansHistoryHasNoBirthsTab()
{
    Desk d;
    TfrmHistoricoPaciente tela(d.s.session());
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    auto birthsTabShown = [&] {
        for (int i = 0; i < tela.tabs()->count(); ++i) {
            if (tela.tabs()->tabText(i) == u"Controle de partos")
                return tela.tabs()->isTabVisible(i);
        }
        // A missing tab counts as hidden.
        return false;
    };
    tela.patient()->codeEdit()->setText(QString::number(d.joao));
    tela.patient()->FindRecord(false);
    QVERIFY(!birthsTabShown());
    tela.patient()->codeEdit()->setText(QString::number(d.maria));
    tela.patient()->FindRecord(false);
    QVERIFY(birthsTabShown());
}

// The counters and fields are expected to change with the grid's current admission, and the
// transfer with the current discharge.
void tst_HistoricoPaciente::theScreenFollowsTheChosenAdmission()
{
    Desk d;
    TfrmHistoricoPaciente tela(d.s.session());
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    tela.patient()->codeEdit()->setText(QString::number(d.maria));
    tela.patient()->FindRecord(false);
    tela.btnHistoricoClick();
    // The latest admission is chosen first: no discharge, no diagnosis yet.
    QCOMPARE(tela.admissions()->rowCountShown(), 2);
    QCOMPARE(tela.admissions()->currentValue(u"CD_INTERNAMENTO"_qs).toInt(), d.segunda);
    QCOMPARE(tela.counters(),
             QStringList({u"Internamentos: 2."_qs, u"Médicos: 1."_qs, u"Quarto/Leito: 1."_qs, u"Alta/Retorno: 0."_qs,
                          u"Nascimentos: 0."_qs}));
    QCOMPARE(tela.field(u"edtCID_PRIMARIO"_qs), QString());
    // Row 1 is the first SUS admission: two physicians, two beds, the discharge and the return,
    // and one birth.
    tela.admissions()->setCurrentRowIndex(1);
    QCOMPARE(tela.counters(),
             QStringList({u"Internamentos: 2."_qs, u"Médicos: 2."_qs, u"Quarto/Leito: 2."_qs, u"Alta/Retorno: 2."_qs,
                          u"Nascimentos: 1."_qs}));
    QVERIFY(tela.field(u"edtCID_PRIMARIO"_qs).startsWith(u"A01 - "_qs));
    QVERIFY(tela.field(u"edtCID_SECUNDARIO"_qs).startsWith(u"B02 - "_qs));
    QCOMPARE(tela.field(u"edtCID_OBITO"_qs), QString());
    QVERIFY(tela.field(u"edtPROCEDIMENTO"_qs).startsWith(u"0303010010 - "_qs));
    // The latest discharge's transfer; the return before it has none.
    QCOMPARE(tela.field(u"edtNM_ENTIDADE_REMOCAO"_qs), u"HOSPITAL REGIONAL"_qs);
    // Row 1 of the discharges grid is the return, which has no transfer, so the field empties.
    tela.discharges()->setCurrentRowIndex(1);
    QCOMPARE(tela.field(u"edtNM_ENTIDADE_REMOCAO"_qs), QString());
}

// Exporting is allowed only while a SUS admission is current; a Yes answer replaces the billing
// row with the current data, and No leaves it as it was.
void tst_HistoricoPaciente::susExportOnlyForSusAdmissions()
{
    DialogRecorder dialogs;
    TestSession s;
    Hospital h(s.db());
    const int paciente = h.patient(u"ROSA"_qs);
    const int sus = h.admit(paciente, 10, 1, diasAtras(6));
    // Confirming the discharge already writes ROSA into the billing database, which the next line
    // checks.
    DischargePatient(*h.conecta, 1).confirm(h.alta(sus, diasAtras(4)));
    // The private admission is later, so it is the one chosen first on the screen.
    h.admit(paciente, 10, 1, diasAtras(2), h.unimed);
    Connection &billing = s.db().sus();
    QCOMPARE(billing.scalar(u"SELECT NM_PACIENTE FROM CONTAS_INTERNACAO"_qs).toString(), u"ROSA"_qs);

    TfrmHistoricoPaciente tela(s.session());
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    tela.patient()->codeEdit()->setText(QString::number(paciente));
    tela.patient()->FindRecord(false);
    tela.btnHistoricoClick();
    QVERIFY(!tela.exportSus()->isEnabled()); // the private admission, latest first
    tela.admissions()->setCurrentRowIndex(1);
    QVERIFY(tela.exportSus()->isEnabled());

    // The name is corrected; "No" leaves the billing database as it was.
    h.c.execute(u"UPDATE CLIENTES SET NOME = 'ROSA MARIA' WHERE REGISTRO = ?"_qs, {paciente});
    // The answer is queued before the trigger so the confirmation dialog takes it without waiting.
    dialogs.answer({Dialogs::Answer::No});
    tela.exportSus()->trigger();
    QCOMPARE(billing.scalar(u"SELECT NM_PACIENTE FROM CONTAS_INTERNACAO"_qs).toString(), u"ROSA"_qs);
    QVERIFY(dialogs.lastText() != PatientHistory::Exported);

    dialogs.answer({Dialogs::Answer::Yes});
    tela.exportSus()->trigger();
    QCOMPARE(dialogs.lastText(), PatientHistory::Exported);
    // Still one row: the export rewrites the admission's account rather than adding a second one.
    QCOMPARE(billing.scalar(u"SELECT COUNT(*) FROM CONTAS_INTERNACAO"_qs).toInt(), 1);
    QCOMPARE(billing.scalar(u"SELECT NM_PACIENTE FROM CONTAS_INTERNACAO"_qs).toString(), u"ROSA MARIA"_qs);
}

CORVALIS_TEST_MAIN(tst_HistoricoPaciente)
#include "tst_HistoricoPaciente.moc"
