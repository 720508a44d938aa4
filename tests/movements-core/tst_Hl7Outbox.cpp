// The HL7 outbox as the movements write it: one message per movement, in
// the movement's own transaction, with what the peers read in each field.

#include "MovementScenario.h"
#include "TestMain.h"

#include "AdmissionMovements.h"
#include "Hl7Outbox.h"
#include "Hl7VisitReader.h"
#include "db/DatabaseError.h"
#include "services/SystemSettings.h"
#include "types/DischargeType.h"

#include <QTest>
#include <QThread>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// The events in the outbox, in delivery order ("A01 A02").
QString events(Connection &c)
{
    // Orders by ID so the string lists events in the order they were written, and trims each
    // EVENTO so rows compare with lists such as "A01 A03"; an empty outbox gives an empty string.
    QStringList list;
    const RowSet rows = c.select(QStringLiteral("SELECT EVENTO FROM INT_HL7_SAIDA ORDER BY ID"));
    for (const QVariantList &row : rows.rows())
        list << row.at(0).toString().trimmed();
    return list.join(u' ');
}

QString lastMessage(Connection &c, const QString &event)
{
    // Takes the highest ID of that event, so after several movements of the same kind the test
    // reads the message the latest one wrote; with no such message the null result turns into an
    // empty string.
    return c
        .scalar(QStringLiteral("SELECT FIRST 1 MENSAGEM FROM INT_HL7_SAIDA WHERE EVENTO = ? ORDER BY ID DESC"), {event})
        .toString();
}

// Reads one field by an address such as "PID-3": the part before the dash names the segment, the
// part after the field. Segments split on carriage returns, fields on "|". In MSH the first "|" is
// itself field 1, so "MSH-10" sits at index 9; elsewhere "PID-3" sits at index 3, since index 0
// holds the segment name. A field past the end gives an empty string, and a missing segment gives
// "<no PID>" so the failure names it.
QString field(const QString &message, const QString &address)
{
    const QString segment = address.section(u'-', 0, 0);
    const int number = address.section(u'-', 1).toInt();
    for (const QString &line : message.split(u'\r', Qt::SkipEmptyParts)) {
        // The trailing "|" keeps a segment name from matching a longer name that starts with it.
        if (line.startsWith(QString(segment + u'|')))
            return line.split(u'|').value(segment == u"MSH" ? number - 1 : number);
    }
    return QStringLiteral("<no %1>").arg(segment);
}

// The visit as the admission's details procedure gives it (what the desk's
// screens show): the reference the message's own lean read must agree with.
Hl7Visit detailsVisit(Connection &c, int admission, bool withPriorLocation)
{
    Hl7Visit v;
    const RowSet d = c.select(
        QStringLiteral("SELECT D.CD_PRONTUARIO, D.NM_PACIENTE, D.DT_NASCIMENTO, D.SEXO, D.CD_SETOR, D.CD_QUARTO, "
                       "D.LEITO, D.CD_ESPECIALIDADE, D.CD_TIPO_INTERNAMENTO, D.MED_INT_CRM, D.NM_MEDICO, "
                       "D.MED_INT_SIGLA_CONSELHO, D.CD_CONVENIO, D.NM_CONVENIO, D.CONVENIO_MATRICULA, "
                       "D.DT_INTERNACAO, D.DT_ALTA, D.CD_ALTA, D.CD_TIPO_ALTA, D.CD_TIPO_APOSENTO, "
                       "D.NM_TIPO_APOSENTO, C.MAE, C.CPF_CLI FROM PP_INT_GET_DETALHES_INTERNACAO(?) D "
                       "JOIN CLIENTES C ON C.REGISTRO = D.CD_PACIENTE"),
        {admission});
    // With no row from the details procedure every field stays at its default, so such a visit has
    // admission 0.
    if (d.isEmpty())
        return v;
    // Text columns are trimmed so padding never shows up as a field difference; integer columns
    // turn a null into 0.
    const auto text = [&](const char *column) { return d.value(0, QString::fromLatin1(column)).toString().trimmed(); };
    const auto integer = [&](const char *column) { return d.value(0, QString::fromLatin1(column)).toInt(); };
    v.admission = admission;
    v.medicalRecord = text("CD_PRONTUARIO");
    v.name = text("NM_PACIENTE");
    v.birthDate = d.value(0, QStringLiteral("DT_NASCIMENTO")).toDate();
    v.sex = text("SEXO");
    v.mother = text("MAE");
    v.cpf = text("CPF_CLI");
    v.sector = integer("CD_SETOR");
    v.room = integer("CD_QUARTO");
    v.bed = integer("LEITO");
    v.specialty = integer("CD_ESPECIALIDADE");
    v.admissionType = integer("CD_TIPO_INTERNAMENTO");
    v.accommodation = integer("CD_TIPO_APOSENTO");
    v.accommodationName = text("NM_TIPO_APOSENTO");
    v.physicianCrm = text("MED_INT_CRM");
    v.physicianName = text("NM_MEDICO");
    v.physicianCouncil = text("MED_INT_SIGLA_CONSELHO");
    v.insurer = integer("CD_CONVENIO");
    v.insurerName = text("NM_CONVENIO");
    v.insuranceCard = text("CONVENIO_MATRICULA");
    v.admitted = d.value(0, QStringLiteral("DT_INTERNACAO")).toDateTime();
    v.discharged = d.value(0, QStringLiteral("DT_ALTA")).toDateTime();
    // Discharge type, death and destination are filled only when the details give a valid
    // discharge moment; a visit still open keeps them at 0, false and empty.
    if (v.discharged.isValid()) {
        v.dischargeType = integer("CD_TIPO_ALTA");
        v.death = DischargeType::isDeath(v.dischargeType);
        // The destination is taken from the newest transfer row of that discharge, by ID.
        if (v.dischargeType == DischargeType::TransferToAnotherInstitution) {
            v.dischargedTo = c.scalar(QStringLiteral("SELECT FIRST 1 NM_ENTIDADE_REMOCAO FROM INT_ALTA_TRANSFERENCIA "
                                                     "WHERE CD_ALTA = ? ORDER BY ID DESC"),
                                      {integer("CD_ALTA")})
                                 .toString();
        }
    }
    // The patient's SUS card: the card under any SUS insurer.
    v.susCard = c.scalar(QStringLiteral("SELECT FIRST 1 CC.MATRICULA FROM INT_INTERNAMENTOS I "
                                        "JOIN INT_CONVENIOS_CLIENTE CC ON CC.CD_CLIENTE = I.CD_PACIENTE "
                                        "JOIN CONVENIOS CV ON CV.COD = CC.CD_CONVENIO "
                                        "WHERE I.CD_INTERNAMENTO = ? AND CV.TP_CONVENIO = '1'"),
                         {admission})
                    .toString()
                    .trimmed();
    // SKIP 1 passes over the newest bed movement ('L'), ordered by moment and then ID for equal
    // moments, so the row read is the one before it; with fewer than two such movements the prior
    // fields stay 0, and the left join leaves the sector 0 when the room has no INT_QUARTO row.
    if (withPriorLocation) {
        // The room and bed in force before the latest one.
        const RowSet prior = c.select(
            QStringLiteral("SELECT FIRST 1 SKIP 1 M.VALOR1, M.VALOR2, Q.CD_SETOR FROM INT_INTERNAMENTOS_MOV M "
                           "LEFT JOIN INT_QUARTO Q ON Q.CD_QUARTO = M.VALOR1 WHERE M.CD_INTERNAMENTO = ? AND "
                           "M.TIPO = 'L' ORDER BY M.DT_MOVIMENTO DESC, M.ID DESC"),
            {admission});
        if (!prior.isEmpty()) {
            v.priorRoom = prior.value(0, 0).toInt();
            v.priorBed = prior.value(0, 1).toInt();
            v.priorSector = prior.value(0, 2).toInt();
        }
    }
    return v;
}

// Every field of a visit, one "name=value" each, so that a difference names
// the field.
QStringList fields(const Hl7Visit &v)
{
    // Moments keep their milliseconds so a difference below a second still shows.
    const auto moment = [](const QDateTime &m) { return m.toString(Qt::ISODateWithMs); };
    return {
        u"admission=" + QString::number(v.admission),
        u"medicalRecord=" + v.medicalRecord,
        u"name=" + v.name,
        u"birthDate=" + v.birthDate.toString(Qt::ISODate),
        u"sex=" + v.sex,
        u"mother=" + v.mother,
        u"cpf=" + v.cpf,
        u"susCard=" + v.susCard,
        u"sector=" + QString::number(v.sector),
        u"room=" + QString::number(v.room),
        u"bed=" + QString::number(v.bed),
        u"priorSector=" + QString::number(v.priorSector),
        u"priorRoom=" + QString::number(v.priorRoom),
        u"priorBed=" + QString::number(v.priorBed),
        u"specialty=" + QString::number(v.specialty),
        u"admissionType=" + QString::number(v.admissionType),
        u"accommodation=" + QString::number(v.accommodation),
        u"accommodationName=" + v.accommodationName,
        u"physicianCrm=" + v.physicianCrm,
        u"physicianName=" + v.physicianName,
        u"physicianCouncil=" + v.physicianCouncil,
        u"insurer=" + QString::number(v.insurer),
        u"insurerName=" + v.insurerName,
        u"insuranceCard=" + v.insuranceCard,
        u"admitted=" + moment(v.admitted),
        u"discharged=" + moment(v.discharged),
        u"dischargeType=" + QString::number(v.dischargeType),
        u"death=" + QString::number(v.death),
        u"dischargedTo=" + v.dischargedTo,
    };
}

} // namespace

class tst_Hl7Outbox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void eventsOfTheMovements_data();
    void eventsOfTheMovements();
    void transfersByWhatChanged_data();
    void transfersByWhatChanged();
    void fieldsFromTheRegisters();
    void theMessagesReadAgreesWithTheDetails_data();
    void theMessagesReadAgreesWithTheDetails();
    void offByDefault();
    void aMessageThatCannotBeWrittenUndoesTheMovement();
    void controlIdsFollowTheOrder();
    void twoWorkstationsAdmitAtOnce();
};

void tst_Hl7Outbox::initTestCase()
{
    TestDatabase::prepareEnvironment();
}

// Each row is a scenario in the MovementScenario step language and the events its outbox must
// hold. A moved discharge, an insurer change after discharge, a corrected physician and a
// corrected start all expect A08; the refused "!" steps add no event, so a refused movement leaves
// nothing in the outbox.
void tst_Hl7Outbox::eventsOfTheMovements_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected");
    QTest::newRow("admission") << lines({"admit P1 10/1 -300"}) << "A01";
    QTest::newRow("to another sector") << lines({"admit P1 10/1 -300", "transfer P1 20/1 -180"}) << "A01 A02";
    QTest::newRow("bed within the room") << lines({"admit P1 10/1 -300", "transfer P1 10/2 -180"}) << "A01 A02";
    QTest::newRow("discharge") << lines({"admit P1 10/1 -300", "discharge P1 -240"}) << "A01 A03";
    QTest::newRow("death") << lines({"admit P1 10/1 -300", "death P1 -240"}) << "A01 A03";
    QTest::newRow("return") << lines({"admit P1 10/1 -300", "discharge P1 -240", "return P1 11/1 -210"})
                            << "A01 A03 A13";
    QTest::newRow("cancellation") << lines({"admit P1 10/1 -300", "cancel P1 -150"}) << "A01 A11";
    QTest::newRow("discharge moved") << lines({"admit P1 10/1 -300", "discharge P1 -240", "dischargeAt P1 -200"})
                                     << "A01 A03 A08";
    QTest::newRow("insurer after discharge")
        << lines({"admit P1 10/1 -300", "discharge P1 -240", "insurer P1 sus"}) << "A01 A03 A08";
    QTest::newRow("physician corrected in place") << lines({"admit P1 10/1 -300", "physician P1"}) << "A01 A08";
    QTest::newRow("start corrected") << lines({"admit P1 10/1 -300", "start P1 -400"}) << "A01 A08";
    QTest::newRow("a refused admission sends nothing") << lines({"admit P1 10/1 -300", "!admit P2 10/1 -100"}) << "A01";
    QTest::newRow("a refused transfer sends nothing")
        << lines({"admit P1 10/1 -300", "admit P2 20/1 -300", "!transfer P1 20/1 -100"}) << "A01 A01";
    QTest::newRow("a day of two patients")
        << lines({"admit P1 10/1 -600", "admit P2 10/2 -500", "transfer P1 20/1 -400", "discharge P2 -300",
                  "return P2 11/1 -200", "death P1 -100"})
        << "A01 A01 A02 A03 A13 A03";
}

void tst_Hl7Outbox::eventsOfTheMovements()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);
    TestDatabase db;
    Hospital h(db);
    // The outbox only fills once FL_HL7_ATIVO is "T"; offByDefault checks the other side.
    h.config(QStringLiteral("FL_HL7_ATIVO"), QStringLiteral("T"));
    MovementScenario scenario(h, db);
    scenario.run(steps);
    QCOMPARE(events(h.c), expected);
}

// One transfer changes any mix of physician, bed and insurer; the rows fix both the events and
// their order: A02 for the bed, then A54 for the physician, then A08 for the insurer, and nothing
// when nothing changed.
void tst_Hl7Outbox::transfersByWhatChanged_data()
{
    QTest::addColumn<bool>("physician");
    QTest::addColumn<bool>("bed");
    QTest::addColumn<bool>("insurer");
    QTest::addColumn<QString>("expected");
    QTest::newRow("physician") << true << false << false << "A01 A54";
    QTest::newRow("bed") << false << true << false << "A01 A02";
    QTest::newRow("insurer") << false << false << true << "A01 A08";
    QTest::newRow("bed and physician") << true << true << false << "A01 A02 A54";
    QTest::newRow("everything") << true << true << true << "A01 A02 A54 A08";
    QTest::newRow("nothing") << false << false << false << "A01";
}

void tst_Hl7Outbox::transfersByWhatChanged()
{
    QFETCH(bool, physician);
    QFETCH(bool, bed);
    QFETCH(bool, insurer);
    QFETCH(QString, expected);
    TestDatabase db;
    Hospital h(db);
    h.config(QStringLiteral("FL_HL7_ATIVO"), QStringLiteral("T"));
    // Admits to room 10, bed 1 five hours ago; the transfer keeps sector, room and specialty and
    // switches insurer to h.unimed, physician to h.medico2 and bed to 2 only where the row asks.
    const int adm = h.admit(h.patient(), 10, 1, minutosAtras(300));
    AdmissionMovements(h.c, 1).TransfereInternacao(adm,
                                                   {.insurer = insurer ? h.unimed : 1,
                                                    .specialty = h.especialidade,
                                                    .physician = physician ? h.medico2 : h.medico,
                                                    .sector = h.setor,
                                                    .room = 10,
                                                    .bed = bed ? 2 : 1},
                                                   minutosAtras(100));
    QCOMPARE(events(h.c), expected);
}

void tst_Hl7Outbox::fieldsFromTheRegisters()
{
    TestDatabase db;
    Hospital h(db);
    h.config(QStringLiteral("FL_HL7_ATIVO"), QStringLiteral("T"));
    // The CNES set here is expected in MSH-4 and as the last component of every location.
    h.config(QStringLiteral("FL_CNES_HOSPITAL"), QStringLiteral("2384299"));
    const int p = h.f.patient(QStringLiteral("ANA LÚCIA"), QDate(1961, 4, 9), QStringLiteral("7001"));
    h.c.execute(QStringLiteral("UPDATE CLIENTES SET MAE = 'JOANA D''ARC', CPF_CLI = '111.222.333-96', SEXO = 'F' "
                               "WHERE REGISTRO = ?"),
                {p});
    // The card is filed under insurer 1, and PID-3 is expected to carry it tagged SUS, with the
    // CPF in it stripped of punctuation.
    h.c.execute(QStringLiteral("INSERT INTO INT_CONVENIOS_CLIENTE (CD_CLIENTE, CD_CONVENIO, MATRICULA) "
                               "VALUES (?, 1, '898001234567890')"),
                {p});
    h.c.execute(QStringLiteral("UPDATE MEDICOS SET CRM = '4321' WHERE COD = ?"), {h.medico});
    const QDateTime admitted = minutosAtras(300);
    const int adm = h.admit(p, 10, 1, admitted);

    const QString a01 = lastMessage(h.c, QStringLiteral("A01"));
    QCOMPARE(field(a01, QStringLiteral("MSH-4")), QStringLiteral("2384299"));
    QCOMPARE(field(a01, QStringLiteral("PID-3")),
             QStringLiteral("7001^^^CORVALIS^MR~11122233396^^^BRA^NNBRA~898001234567890^^^SUS^HC"));
    QCOMPARE(field(a01, QStringLiteral("PID-5")), QStringLiteral("ANA LÚCIA^^^^^^L"));
    QCOMPARE(field(a01, QStringLiteral("PID-6")), QStringLiteral("JOANA D'ARC"));
    QCOMPARE(field(a01, QStringLiteral("PID-7")), QStringLiteral("19610409"));
    QCOMPARE(field(a01, QStringLiteral("PID-8")), QStringLiteral("F"));
    // Locations read sector^room^bed^CNES; PV1-19 is the admission number and PV1-44 the admission
    // moment to the second.
    QCOMPARE(field(a01, QStringLiteral("PV1-3")), QStringLiteral("%1^10^1^2384299").arg(h.setor));
    QCOMPARE(field(a01, QStringLiteral("PV1-7")), QStringLiteral("4321^Dr. Álvaro D'Ávila^^^^^^^CRM"));
    QCOMPARE(field(a01, QStringLiteral("PV1-19")), QString::number(adm));
    QCOMPARE(field(a01, QStringLiteral("PV1-44")), admitted.toString(QStringLiteral("yyyyMMddHHmmss")));
    QCOMPARE(field(a01, QStringLiteral("IN1-3")), QStringLiteral("1"));

    // Moving to the other sector must give an A02 whose current location (PV1-3) is room 20 and
    // whose prior location (PV1-6) is the bed left behind.
    AdmissionMovements(h.c, 1).TransfereInternacao(
        adm,
        {.insurer = 1, .specialty = h.especialidade, .physician = h.medico, .sector = h.outro, .room = 20, .bed = 1},
        minutosAtras(200));
    const QString a02 = lastMessage(h.c, QStringLiteral("A02"));
    QCOMPARE(field(a02, QStringLiteral("PV1-3")), QStringLiteral("%1^20^1^2384299").arg(h.outro));
    QCOMPARE(field(a02, QStringLiteral("PV1-6")), QStringLiteral("%1^10^1^2384299").arg(h.setor));

    const QDateTime died = minutosAtras(100);
    // Discharge type 41 is expected to read as a death: PID-30 is "Y", and PID-29, PV1-45 and
    // EVN-6 all carry the discharge moment with its seconds written as 00, unlike PV1-44 of the
    // admission.
    DischargePatient(*h.conecta, 1).confirm(h.alta(adm, died, 41));
    const QString a03 = lastMessage(h.c, QStringLiteral("A03"));
    QCOMPARE(field(a03, QStringLiteral("PV1-36")), QStringLiteral("41"));
    QCOMPARE(field(a03, QStringLiteral("PV1-45")), died.toString(QStringLiteral("yyyyMMddHHmm00")));
    QCOMPARE(field(a03, QStringLiteral("PID-30")), QStringLiteral("Y"));
    QCOMPARE(field(a03, QStringLiteral("PID-29")), died.toString(QStringLiteral("yyyyMMddHHmm00")));
    QCOMPARE(field(a03, QStringLiteral("EVN-6")), died.toString(QStringLiteral("yyyyMMddHHmm00")));
}

void tst_Hl7Outbox::theMessagesReadAgreesWithTheDetails_data()
{
    // Steps; then "out" discharges P1 to another institution 60 minutes ago;
    // and which of the patient's registers are filled in.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("transferOut");
    QTest::addColumn<bool>("registers");
    // Every scenario appears twice, once with the patient's registers filled in and once without.
    for (const bool registers : {true, false}) {
        const QString with
            = registers ? QStringLiteral(", with SUS card, CPF and mother") : QStringLiteral(", with none of them");
        // The suffix keeps row names unique across the two passes.
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(QString::fromUtf8(name) + with));
        };
        row("admitted") << lines({"admit P1 10/1 -300"}) << false << registers;
        row("admitted under SUS") << lines({"admit P1 10/1 -300 sus"}) << false << registers;
        row("transferred to another sector")
            << lines({"admit P1 10/1 -300", "transfer P1 20/1 -180"}) << false << registers;
        row("transferred twice") << lines({"admit P1 10/1 -300", "transfer P1 10/2 -240", "transfer P1 20/1 -180"})
                                 << false << registers;
        row("discharged") << lines({"admit P1 10/1 -300", "discharge P1 -240"}) << false << registers;
        row("discharged by death") << lines({"admit P1 10/1 -300", "death P1 -240"}) << false << registers;
        row("transferred out") << lines({"admit P1 10/1 -300"}) << true << registers;
        row("returned after discharge") << lines({"admit P1 10/1 -300", "discharge P1 -240", "return P1 11/1 -210"})
                                        << false << registers;
        row("discharge moved") << lines({"admit P1 10/1 -300", "discharge P1 -240", "dischargeAt P1 -200"}) << false
                               << registers;
        row("physician corrected in place") << lines({"admit P1 10/1 -300", "physician P1"}) << false << registers;
        row("cancelled") << lines({"admit P1 10/1 -300", "cancel P1 -150"}) << false << registers;
    }
}

void tst_Hl7Outbox::theMessagesReadAgreesWithTheDetails()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, transferOut);
    QFETCH(bool, registers);
    TestDatabase db;
    Hospital h(db);
    h.config(QStringLiteral("FL_HL7_ATIVO"), QStringLiteral("T"));
    h.c.execute(QStringLiteral("UPDATE MEDICOS SET CRM = '4321'"));
    MovementScenario scenario(h, db);
    const int patient = scenario.patient(QStringLiteral("P1"));
    if (registers) {
        h.c.execute(QStringLiteral("UPDATE CLIENTES SET MAE = 'JOANA D''ARC', CPF_CLI = '111.222.333-96' "
                                   "WHERE REGISTRO = ?"),
                    {patient});
        h.c.execute(QStringLiteral("INSERT INTO INT_CONVENIOS_CLIENTE (CD_CLIENTE, CD_CONVENIO, MATRICULA) "
                                   "VALUES (?, 1, '898001234567890')"),
                    {patient});
        // A second card under another insurer is filed so that it must not be taken as the SUS
        // card, which the last checks expect to be the one under insurer 1.
        h.c.execute(QStringLiteral("INSERT INTO INT_CONVENIOS_CLIENTE (CD_CLIENTE, CD_CONVENIO, MATRICULA) "
                                   "VALUES (?, ?, 'UN-77')"),
                    {patient, h.unimed});
    }
    scenario.run(steps);
    const int admission = scenario.admission(QStringLiteral("P1"));
    QVERIFY(admission > 0);
    // Discharge type 31, an hour ago, after the steps; the last checks expect it to read back as
    // TransferToAnotherInstitution with a destination name.
    if (transferOut)
        DischargePatient(*h.conecta, 1).confirm(h.alta(admission, minutosAtras(60), 31));

    // Three readings of the same visit must agree field for field, with and without the prior
    // location: detailsVisit over the details procedure, Hl7VisitReader::read, and the row of
    // PP_INT_HL7_PREPARA decoded by Hl7VisitReader::fromRow.
    for (const bool withPriorLocation : {false, true}) {
        const Hl7Visit details = detailsVisit(h.c, admission, withPriorLocation);
        const QStringList expected = fields(details);
        QCOMPARE(fields(Hl7VisitReader(h.c).read(admission, withPriorLocation)), expected);
        // The outbox's own statement answers the same visit (and draws a
        // number, undone here).
        Transaction t(h.c);
        const RowSet prepared
            = h.c.select(QStringLiteral("EXECUTE PROCEDURE PP_INT_HL7_PREPARA(?, ?, 'FL_HL7_ATIVO', 0, "
                                        "'FL_CNES_HOSPITAL')"),
                         {admission, withPriorLocation ? 1 : 0});
        // The procedure is expected to draw an ID exactly when the details found the admission.
        QCOMPARE(prepared.value(0, QStringLiteral("ID")).toInt() > 0, details.admission != 0);
        QCOMPARE(fields(Hl7VisitReader::fromRow(prepared, 0, admission, withPriorLocation)), expected);
    }
    if (transferOut) {
        const Hl7Visit out = Hl7VisitReader(h.c).read(admission, false);
        QCOMPARE(out.dischargeType, DischargeType::TransferToAnotherInstitution);
        QCOMPARE(out.dischargedTo, QStringLiteral("Hospital de Clínicas"));
    }
    if (registers) {
        const Hl7Visit v = Hl7VisitReader(h.c).read(admission, false);
        QCOMPARE(v.susCard, QStringLiteral("898001234567890"));
        QCOMPARE(v.mother, QStringLiteral("JOANA D'ARC"));
    }
}

// Without FL_HL7_ATIVO set, the admission stands and the outbox stays empty.
void tst_Hl7Outbox::offByDefault()
{
    TestDatabase db;
    Hospital h(db);
    h.admit(h.patient(), 10, 1, minutosAtras(300));
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_HL7_SAIDA"), 0);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS"), 1);
}

void tst_Hl7Outbox::aMessageThatCannotBeWrittenUndoesTheMovement()
{
    TestDatabase db;
    Hospital h(db);
    h.config(QStringLiteral("FL_HL7_ATIVO"), QStringLiteral("T"));
    // The row the next message would take is already there.
    h.c.execute(QStringLiteral("INSERT INTO INT_HL7_SAIDA (ID, EVENTO, CD_CONTROLE, MENSAGEM) "
                               "VALUES (1, 'A01', 'X', 'MSH|')"));
    const int p = h.patient();
    // The A01 insert collides with the row already at ID 1, so the admission must fail with
    // DatabaseError and leave no admission and no movement behind, with the seeded row still alone
    // in the outbox.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, h.admit(p, 10, 1, minutosAtras(300)));
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS"), 0);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV"), 0);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_HL7_SAIDA"), 1);
}

// Two admissions write IDs 1 and 2 in order; each CD_CONTROLE must equal Hl7Outbox::controlId of
// its ID, and MSH-10 of its message must repeat it, so table and message agree on the control ID.
void tst_Hl7Outbox::controlIdsFollowTheOrder()
{
    TestDatabase db;
    Hospital h(db);
    h.config(QStringLiteral("FL_HL7_ATIVO"), QStringLiteral("T"));
    h.admit(h.patient(), 10, 1, minutosAtras(300));
    h.admit(h.patient(), 10, 2, minutosAtras(200));
    const RowSet rows = h.c.select(QStringLiteral("SELECT ID, CD_CONTROLE, MENSAGEM FROM INT_HL7_SAIDA ORDER BY ID"));
    QCOMPARE(rows.size(), 2);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows.value(i, 0).toInt(), int(i + 1));
        QCOMPARE(rows.value(i, 1).toString(), Hl7Outbox::controlId(int(i + 1)));
        QCOMPARE(field(rows.value(i, 2).toString(), QStringLiteral("MSH-10")), rows.value(i, 1).toString());
    }
}

void tst_Hl7Outbox::twoWorkstationsAdmitAtOnce()
{
    // A workstation's admission has written its message and not yet
    // committed when another workstation admits: the other one waits (or
    // starts after the commit); both admissions stand, each with its
    // message, and the messages are numbered in the order they committed, so
    // a sender that already passed a number never meets a message committed
    // later below it.
    TestDatabase db;
    Hospital h(db);
    h.config(QStringLiteral("FL_HL7_ATIVO"), QStringLiteral("T"));
    const int first = h.patient();
    const int second = h.patient();
    // The other thread opens a second Connection to the same target under its own name instead of
    // using this one.
    const DatabaseTarget target = db.mainTarget();
    int otherAdmission = 0;
    QString otherFailure;
    QThread *other = nullptr;
    int held = 0;
    {
        // The first admission runs inside this open transaction, so its outbox row is still
        // uncommitted when the other thread starts.
        Transaction open(h.c);
        held = h.admit(first, 10, 1, minutosAtras(300));
        // The lambda captures by reference; otherAdmission and otherFailure are read only after
        // wait() returns, so the main thread never reads them while the thread may still write.
        other = QThread::create([&] {
            Connection c(QStringLiteral("segunda-estacao"), target);
            c.open();
            try {
                otherAdmission = AdmissionMovements(c, 1).NovaInternacao({.patient = second,
                                                                          .placement = {.insurer = 1,
                                                                                        .specialty = h.especialidade,
                                                                                        .physician = h.medico,
                                                                                        .sector = h.outro,
                                                                                        .room = 20,
                                                                                        .bed = 1},
                                                                          .moment = minutosAtras(200)});
            } catch (const std::exception &error) {
                // The error text is kept so the check after the join can show why the second
                // admission failed.
                otherFailure = QString::fromUtf8(error.what());
            }
        });
        other->start();
        // The pause only makes it likely that the second admission runs while the first is
        // uncommitted; none of the checks afterwards depend on that timing.
        QThread::msleep(300);
        open.commit();
    }
    // Waits up to 60 seconds, so a thread that never finishes fails the test instead of hanging
    // it.
    QVERIFY(other->wait(60000));
    delete other;
    QVERIFY2(otherAdmission > 0, qPrintable(otherFailure));
    const RowSet rows = h.c.select(QStringLiteral("SELECT ID, CD_INTERNAMENTO FROM INT_HL7_SAIDA ORDER BY ID"));
    QCOMPARE(rows.size(), 2);
    // The held admission's message comes first and the other's directly after it, with consecutive
    // IDs.
    QCOMPARE(rows.value(0, 1).toInt(), held);
    QCOMPARE(rows.value(1, 1).toInt(), otherAdmission);
    QCOMPARE(rows.value(1, 0).toInt(), rows.value(0, 0).toInt() + 1);
}

CORVALIS_TEST_GUILESS_MAIN(tst_Hl7Outbox)
#include "tst_Hl7Outbox.moc"
