/*
 * Runs AdmissionMovements against a fresh TestDatabase in each case. Each case builds a Ward,
 * performs admissions, transfers, in-place corrections or edits after discharge, and reads the
 * tables back. It checks the rows written, their order, their dating to the minute, the shared log
 * entry and the snapshot row. Refusals are checked by message and field, with nothing written and
 * no transaction left open. Two cases open a second connection: one shows the bed is checked again
 * inside the writing transaction, the other that a bed held by another transaction gives up after
 * the lock timeout.
 */
#include "Fixtures.h"
#include "RecordingFormPrinter.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include "AdmissionMovements.h"
#include "AdmissionRefused.h"
#include "AdmissionStatus.h"
#include "StayRecord.h"
#include "db/DatabaseError.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Every moment in these tests falls in one fixed month, so only day and time vary; the seconds let
// a case check whether they are kept or dropped.
QDateTime at(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second));
}

// A small ward: sector S with rooms 10 (beds 1-2) and 11 (bed 1), a second
// sector T with room 20 (bed 1), a physician and a patient.
struct Ward
{
    // f is declared before the codes, so it is initialized in the member list before the body
    // fills them in.
    explicit Ward(Connection &c)
        : f(c)
    {
        sector = f.sector(QStringLiteral("Ala S"));
        other = f.sector(QStringLiteral("Ala T"));
        f.room(10, sector, 2);
        f.room(11, sector, 1);
        f.room(20, other, 1);
        doctor = f.physician();
        doctor2 = f.physician(QStringLiteral("Dra. Segunda"));
        specialty = f.specialty();
        specialty2 = f.specialty(QStringLiteral("Pediatria"));
        patient = f.patient(QStringLiteral("ANA D'ÁVILA"));
        unimed = f.insurer(QStringLiteral("UNIMED"), false, true, true);
    }
    Fixtures f;
    // Insurer 1 is used throughout without being created here; unimed is the second insurer that
    // the transfer and correction cases switch to.
    int sector, other, doctor, doctor2, specialty, specialty2, patient, unimed;
};

// A null integer as the driver gives it.
const QVariant NoValue = QVariant(QMetaType(QMetaType::Int));

// Reads the first column of the first row as an int; a null result reads as 0.
int count(Connection &c, const char *sql, const QVariantList &values = {})
{
    return c.scalar(QString::fromUtf8(sql), values).toInt();
}

} // namespace

class tst_AdmissionMovements : public QObject
{
    Q_OBJECT
private slots:
    void newAdmissionWritesItsRows();
    void transferWritesOnlyWhatChanged();
    void transferIsDatedAtItsMoment();
    void correctionsChangeRowsInPlace();
    void bedIsCheckedAgainWhenWriting_data();
    void bedIsCheckedAgainWhenWriting();
    void patientAlreadyAdmittedIsRefused();
    void aWorkstationThatLookedEarlierCannotTakeTheBed();
    void aBedHeldByAHungWorkstationIsReportedBusy();
    void statusQueries();
    void correctionsAfterDischarge();
};

// Example: the admission typed at 9:15:42 keeps its seconds in INT_INTERNAMENTOS, while its three
// movement rows and its snapshot are dated 9:15. The movements come as physician, sector, then
// room and bed, all share one log entry, and only the bed row carries a second value.
void tst_AdmissionMovements::newAdmissionWritesItsRows()
{
    TestDatabase db;
    Connection &c = db.connection();
    Ward w(c);
    AdmissionMovements ops(c, 1);
    const QDateTime moment = at(2, 9, 15, 42);
    const int cd = ops.NovaInternacao(
        {.patient = w.patient,
         .placement
         = {.insurer = 1, .specialty = w.specialty, .physician = w.doctor, .sector = w.sector, .room = 10, .bed = 2},
         .moment = moment});

    QCOMPARE(count(c, "SELECT COUNT(*) FROM INT_INTERNAMENTOS"), 1);
    const RowSet adm
        = c.select(QStringLiteral("SELECT CD_PACIENTE, CD_CONVENIO, CD_ESPECIALIDADE, CD_TIPO_INTERNAMENTO, "
                                  "DT_INTERNACAO, TP_INTERNAMENTO, IS_FATURADO, DT_ALTA "
                                  "FROM INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ?"),
                   {cd});
    QCOMPARE(adm.value(0, 0).toInt(), w.patient);
    QVERIFY(adm.value(0, 3).isNull()); // no type: no value at all, not zero
    QCOMPARE(adm.value(0, 4).toDateTime(), moment); // seconds kept
    QCOMPARE(adm.value(0, 5).toString(), QStringLiteral("I"));
    QCOMPARE(adm.value(0, 6).toString(), QStringLiteral("Z"));
    QVERIFY(adm.value(0, 7).isNull());

    const RowSet movs = c.select(QStringLiteral("SELECT TIPO, VALOR1, VALOR2, DT_MOVIMENTO, CD_LOG FROM "
                                                "INT_INTERNAMENTOS_MOV WHERE CD_INTERNAMENTO = ? ORDER BY ID"),
                                 {cd});
    // Ordered by ID, which fixes the M, S, L order checked below.
    QCOMPARE(movs.size(), 3);
    const QDateTime toMinute = at(2, 9, 15);
    QCOMPARE(movs.rows().at(0).mid(0, 4), (QVariantList {QStringLiteral("M"), w.doctor, NoValue, toMinute}));
    QCOMPARE(movs.rows().at(1).mid(0, 4), (QVariantList {QStringLiteral("S"), w.sector, NoValue, toMinute}));
    QCOMPARE(movs.rows().at(2).mid(0, 4), (QVariantList {QStringLiteral("L"), 10, 2, toMinute}));
    const QVariant log = movs.value(0, 4);
    QVERIFY(log.toInt() > 0);
    QCOMPARE(movs.value(1, 4), log);
    QCOMPARE(movs.value(2, 4), log);
    QCOMPARE(count(c, "SELECT COUNT(*) FROM LOG_SISTEMA"), 1);

    const RowSet dup = c.select(QStringLiteral("SELECT CD_MEDICO, CD_SETOR, CD_QUARTO, CD_LEITO, DT_MOVIMENTO "
                                               "FROM INT_INTERNAMENTOS_MOV_DUP WHERE CD_INTERNAMENTO = ?"),
                                {cd});
    QCOMPARE(dup.size(), 1);
    // The snapshot holds physician, sector, room and bed together in one row, at the same minute
    // as the movements.
    QCOMPARE(dup.rows().first(), (QVariantList {w.doctor, w.sector, 10, 2, toMinute}));

    // Type 3 is added to the type table first; the second admission then names it and is stored
    // with it, while the first, given no type, stayed null.
    c.execute(QStringLiteral("INSERT INTO INT_TIPO_INTERNAMENTO (CD_TIPO_INTERNAMENTO, NM_TIPO_INTERNAMENTO) "
                             "VALUES (3, 'Urgência')"));
    const int typed = ops.NovaInternacao(
        {.patient = w.f.patient(QStringLiteral("BETO")),
         .placement
         = {.insurer = 1, .specialty = w.specialty, .physician = w.doctor, .sector = w.sector, .room = 11, .bed = 1},
         .moment = moment,
         .admissionType = 3});
    QCOMPARE(count(c, "SELECT CD_TIPO_INTERNAMENTO FROM INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ?", {typed}), 3);
}

// Each step checks the counts. After admitting there are 3 movement rows and 1 snapshot, and the
// same after an unchanged transfer. Changing only the insurer gives 3 and 2. Moving bed within
// room 10 gives 4 movement rows.
void tst_AdmissionMovements::transferWritesOnlyWhatChanged()
{
    TestDatabase db;
    Connection &c = db.connection();
    Ward w(c);
    AdmissionMovements ops(c, 1);
    const int cd = ops.NovaInternacao(
        {.patient = w.patient,
         .placement
         = {.insurer = 1, .specialty = w.specialty, .physician = w.doctor, .sector = w.sector, .room = 10, .bed = 1},
         .moment = at(1, 8)});
    // Counts this admission's rows in the named table; the name is pasted into the SQL text, so
    // only the literal table names below are passed.
    const auto rows = [&](const char *table) {
        return count(
            c,
            qPrintable(
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CD_INTERNAMENTO = ?").arg(QString::fromLatin1(table))),
            {cd});
    };
    // Taken after the admission, so the unchanged transfer can be shown to add no log entry.
    const int logs = count(c, "SELECT COUNT(*) FROM LOG_SISTEMA");

    // Nothing changed: nothing written, no log entry.
    ops.TransfereInternacao(
        cd, {.insurer = 1, .specialty = w.specialty, .physician = w.doctor, .sector = w.sector, .room = 10, .bed = 1},
        at(2, 8));
    QCOMPARE(rows("INT_INTERNAMENTOS_MOV"), 3);
    QCOMPARE(rows("INT_INTERNAMENTOS_MOV_DUP"), 1);
    QCOMPARE(count(c, "SELECT COUNT(*) FROM LOG_SISTEMA"), logs);

    // Only the insurer: the insurer and a snapshot, no movement.
    ops.TransfereInternacao(cd,
                            {.insurer = w.unimed,
                             .specialty = w.specialty,
                             .physician = w.doctor,
                             .sector = w.sector,
                             .room = 10,
                             .bed = 1},
                            at(2, 9));
    QCOMPARE(count(c, "SELECT CD_CONVENIO FROM INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ?", {cd}), w.unimed);
    QCOMPARE(rows("INT_INTERNAMENTOS_MOV"), 3);
    QCOMPARE(rows("INT_INTERNAMENTOS_MOV_DUP"), 2);

    // Only the bed, in the same room: one room-and-bed row carrying both.
    ops.TransfereInternacao(cd,
                            {.insurer = w.unimed,
                             .specialty = w.specialty,
                             .physician = w.doctor,
                             .sector = w.sector,
                             .room = 10,
                             .bed = 2},
                            at(2, 10));
    const RowSet last = c.select(QStringLiteral("SELECT FIRST 1 TIPO, VALOR1, VALOR2 FROM INT_INTERNAMENTOS_MOV "
                                                "WHERE CD_INTERNAMENTO = ? ORDER BY ID DESC"),
                                 {cd});
    // Changing only the bed within room 10 adds a single L row carrying room and bed, not separate
    // room and bed rows.
    QCOMPARE(last.rows().first(), (QVariantList {QStringLiteral("L"), 10, 2}));
    QCOMPARE(rows("INT_INTERNAMENTOS_MOV"), 4);

    // Physician, sector, room and specialty at once, in that order.
    ops.TransfereInternacao(cd,
                            {.insurer = w.unimed,
                             .specialty = w.specialty2,
                             .physician = w.doctor2,
                             .sector = w.other,
                             .room = 20,
                             .bed = 1},
                            at(3, 10));
    // MAX(ID) is over the whole table, so ID > MAX(ID) - 3 keeps the three newest rows; only this
    // admission has movements here, so they are the last transfer's.
    const RowSet three = c.select(QStringLiteral("SELECT TIPO, CD_LOG FROM INT_INTERNAMENTOS_MOV "
                                                 "WHERE CD_INTERNAMENTO = ? AND ID > (SELECT MAX(ID) - 3 FROM "
                                                 "INT_INTERNAMENTOS_MOV) ORDER BY ID"),
                                  {cd});
    QCOMPARE(three.size(), 3);
    QCOMPARE(three.value(0, 0).toString() + three.value(1, 0).toString() + three.value(2, 0).toString(),
             QStringLiteral("MSL"));
    // The first and last of the three rows share one log entry.
    QCOMPARE(three.value(0, 1), three.value(2, 1));
    // The specialty is updated on the admission itself, with no movement row of its own.
    QCOMPARE(count(c, "SELECT CD_ESPECIALIDADE FROM INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ?", {cd}), w.specialty2);
}

// The transfer typed at 15:30:12 is stored at 15:30, and the bed map read through
// PP_INT_GET_MAPA_LEITOS for a given moment shows the bed held at that moment.
void tst_AdmissionMovements::transferIsDatedAtItsMoment()
{
    TestDatabase db;
    Connection &c = db.connection();
    Ward w(c);
    AdmissionMovements ops(c, 1);
    const int cd = ops.NovaInternacao(
        {.patient = w.patient,
         .placement
         = {.insurer = 1, .specialty = w.specialty, .physician = w.doctor, .sector = w.sector, .room = 10, .bed = 1},
         .moment = at(1, 8)});
    ops.TransfereInternacao(
        cd, {.insurer = 1, .specialty = w.specialty, .physician = w.doctor, .sector = w.other, .room = 20, .bed = 1},
        at(3, 15, 30, 12));
    QCOMPARE(
        c.scalar(QStringLiteral("SELECT MAX(DT_MOVIMENTO) FROM INT_INTERNAMENTOS_MOV WHERE CD_INTERNAMENTO = ?"), {cd})
            .toDateTime(),
        at(3, 15, 30));
    // The bed map before the transfer still shows where the patient was.
    const QString map
        = QStringLiteral("SELECT STATUS FROM PP_INT_GET_MAPA_LEITOS(?) WHERE CD_QUARTO = ? AND LEITO = ?");
    // At noon of day 2, between admission and transfer, 10/1 is still OCUPADO and 20/1 DISPONIVEL.
    QCOMPARE(c.scalar(map, {at(2, 12), 10, 1}).toString(), QStringLiteral("OCUPADO"));
    QCOMPARE(c.scalar(map, {at(2, 12), 20, 1}).toString(), QStringLiteral("DISPONIVEL"));
    // At 16:00 of day 3, after the transfer, the two beds have swapped status.
    QCOMPARE(c.scalar(map, {at(3, 16), 10, 1}).toString(), QStringLiteral("DISPONIVEL"));
    QCOMPARE(c.scalar(map, {at(3, 16), 20, 1}).toString(), QStringLiteral("OCUPADO"));
}

// EditaInternacao rewrites the admission's rows in place: there are still three movement rows, all
// at the original 8:00, carrying the new physician and bed, and the insurer is updated on the
// admission.
void tst_AdmissionMovements::correctionsChangeRowsInPlace()
{
    TestDatabase db;
    Connection &c = db.connection();
    Ward w(c);
    AdmissionMovements ops(c, 1);
    const int cd = ops.NovaInternacao(
        {.patient = w.patient,
         .placement
         = {.insurer = 1, .specialty = w.specialty, .physician = w.doctor, .sector = w.sector, .room = 10, .bed = 1},
         .moment = at(1, 8)});
    ops.EditaInternacao(cd,
                        {.insurer = w.unimed,
                         .specialty = w.specialty2,
                         .physician = w.doctor2,
                         .sector = w.sector,
                         .room = 11,
                         .bed = 1});
    QCOMPARE(count(c, "SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV WHERE CD_INTERNAMENTO = ?", {cd}), 3);
    const RowSet m = c.select(QStringLiteral("SELECT TIPO, VALOR1, VALOR2, DT_MOVIMENTO FROM INT_INTERNAMENTOS_MOV "
                                             "WHERE CD_INTERNAMENTO = ? ORDER BY ID"),
                              {cd});
    QCOMPARE(m.rows().at(0), (QVariantList {QStringLiteral("M"), w.doctor2, NoValue, at(1, 8)}));
    QCOMPARE(m.rows().at(2), (QVariantList {QStringLiteral("L"), 11, 1, at(1, 8)}));
    QCOMPARE(count(c, "SELECT CD_CONVENIO FROM INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ?", {cd}), w.unimed);
    // A correction into a bed that someone else held meanwhile is refused.
    const int other = ops.NovaInternacao(
        {.patient = w.f.patient(QStringLiteral("CAIO")),
         .placement
         = {.insurer = 1, .specialty = w.specialty, .physician = w.doctor, .sector = w.sector, .room = 10, .bed = 2},
         .moment = at(1, 12)});
    Q_UNUSED(other);
    // The first admission started at 8:00, and the second took 10/2 at 12:00 the same day, so
    // moving the first into 10/2 from its start would overlap. The correction is refused, and the
    // bed row still reads room 11.
    try {
        ops.EditaInternacao(cd,
                            {.insurer = w.unimed,
                             .specialty = w.specialty2,
                             .physician = w.doctor2,
                             .sector = w.sector,
                             .room = 10,
                             .bed = 2});
        QFAIL("corrected into a bed that was occupied");
    } catch (const AdmissionRefused &refused) {
        QCOMPARE(refused.message(), QStringLiteral("Este leito encontra-se OCUPADO, escolha outro!"));
    }
    QCOMPARE(count(c, "SELECT VALOR1 FROM INT_INTERNAMENTOS_MOV WHERE CD_INTERNAMENTO = ? AND TIPO = 'L'", {cd}), 11);
}

// Each row names the situation set up before admitting and the refusal message expected for it.
void tst_AdmissionMovements::bedIsCheckedAgainWhenWriting_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("message");
    QTest::newRow("occupied") << "occupied"
                              << "Este leito encontra-se OCUPADO, escolha outro!";
    QTest::newRow("interdicted") << "interdicted"
                                 << "Este leito encontra-se INTERDITADO, escolha outro!";
    QTest::newRow("inactive") << "inactive"
                              << "Este leito encontra-se INATIVO, escolha outro!";
    QTest::newRow("free then, taken later") << "later"
                                            << "Este leito encontra-se OCUPADO, escolha outro!";
}

// All four situations admit into 10/1 at 10:00 on day 5. Each expects a refusal on the room field,
// no new admission and no transaction left open, even with forms requested. In the last one the
// bed is free at the moment typed, but an admission starts there the next day, and that is refused
// as occupied too.
void tst_AdmissionMovements::bedIsCheckedAgainWhenWriting()
{
    QFETCH(QString, situation);
    QFETCH(QString, message);
    TestDatabase db;
    Connection &c = db.connection();
    Ward w(c);
    AdmissionMovements ops(c, 1);
    QDateTime moment = at(5, 10);
    if (situation == u"occupied")
        w.f.admit(10, 1, at(4, 10));
    else if (situation == u"interdicted")
        w.f.interdict('L', 10, 1, at(1, 0));
    else if (situation == u"inactive")
        c.execute(QStringLiteral("UPDATE INT_LEITO SET FL_ATIVO = 'F' WHERE CD_QUARTO = 10 AND CD_LEITO = 1"));
    else {
        w.f.admit(10, 1, at(6, 10)); // someone arrived after the moment typed
        moment = at(5, 10);
    }
    const int before = count(c, "SELECT COUNT(*) FROM INT_INTERNAMENTOS");
    try {
        ops.NovaInternacao({.patient = w.patient,
                            .placement = {.insurer = 1,
                                          .specialty = w.specialty,
                                          .physician = w.doctor,
                                          .sector = w.sector,
                                          .room = 10,
                                          .bed = 1},
                            .moment = moment,
                            .printForms = true});
        QFAIL("the bed was accepted");
    } catch (const AdmissionRefused &refused) {
        QCOMPARE(refused.message(), message);
        QCOMPARE(refused.field(), AdmissionRefused::Field::Room);
    }
    QCOMPARE(count(c, "SELECT COUNT(*) FROM INT_INTERNAMENTOS"), before);
    QVERIFY(!c.inTransaction());
}

// A patient with an open admission is refused a second one in another bed, and the refusal points
// at the patient field.
void tst_AdmissionMovements::patientAlreadyAdmittedIsRefused()
{
    TestDatabase db;
    Connection &c = db.connection();
    Ward w(c);
    AdmissionMovements ops(c, 1);
    ops.NovaInternacao(
        {.patient = w.patient,
         .placement
         = {.insurer = 1, .specialty = w.specialty, .physician = w.doctor, .sector = w.sector, .room = 10, .bed = 1},
         .moment = at(1, 8)});
    try {
        ops.NovaInternacao({.patient = w.patient,
                            .placement = {.insurer = 1,
                                          .specialty = w.specialty,
                                          .physician = w.doctor,
                                          .sector = w.sector,
                                          .room = 11,
                                          .bed = 1},
                            .moment = at(1, 9)});
        QFAIL("admitted twice");
    } catch (const AdmissionRefused &refused) {
        QCOMPARE(refused.message(), QStringLiteral("Este cliente já encontra-se internado, por favor verifique!"));
        QCOMPARE(refused.field(), AdmissionRefused::Field::Patient);
    }
}

// The second connection opens a transaction and reads the empty table before the first one admits
// into 10/1. Its own admission into the same bed must then fail. Either a lock conflict or a
// refusal passes; success fails the test.
void tst_AdmissionMovements::aWorkstationThatLookedEarlierCannotTakeTheBed()
{
    TestDatabase db;
    Connection &first = db.connection();
    Ward w(first);
    Connection second(QStringLiteral("segunda-estacao"), db.mainTarget());
    second.open();
    const int other = w.f.patient(QStringLiteral("OUTRO"));

    // The second workstation's transaction starts before the first admits.
    Transaction earlier(second);
    QCOMPARE(second.scalar(QStringLiteral("SELECT COUNT(*) FROM INT_INTERNAMENTOS")).toInt(), 0);
    AdmissionMovements(first, 1).NovaInternacao(
        {.patient = w.patient,
         .placement
         = {.insurer = 1, .specialty = w.specialty, .physician = w.doctor, .sector = w.sector, .room = 10, .bed = 1},
         .moment = at(1, 8)});
    try {
        AdmissionMovements(second, 1).NovaInternacao({.patient = other,
                                                      .placement = {.insurer = 1,
                                                                    .specialty = w.specialty,
                                                                    .physician = w.doctor,
                                                                    .sector = w.sector,
                                                                    .room = 10,
                                                                    .bed = 1},
                                                      .moment = at(1, 8)});
        QFAIL("the second workstation took an occupied bed");
    } catch (const DatabaseError &error) {
        QVERIFY2(error.isLockConflict(), qPrintable(error.detail())); // inside its own transaction: not retried
    } catch (const AdmissionRefused &) { }
}

// A workstation that hangs inside its write holds the bed; another one
// admitting into it waits the lock timeout, not for ever, and then tells the
// clerk the bed is busy, having written nothing.
void tst_AdmissionMovements::aBedHeldByAHungWorkstationIsReportedBusy()
{
    // desk waits at most its lock timeout of 1 for the bed that hung locks inside an open
    // transaction. The failure must be a lock timeout carrying the busy message. After hung
    // commits, nothing has been written in the admission or stay tables. The moment typed is 600
    // seconds before now.
    TestDatabase db;
    Connection &hung = db.connection();
    Ward w(hung);
    const int otherPatient = w.f.patient(QStringLiteral("BEATRIZ"));
    Connection desk(QStringLiteral("outra-mesa"), db.mainTarget());
    desk.open();
    desk.setLockTimeout(1);

    Transaction held(hung);
    // The lock is taken inside held's transaction and lasts until held.commit().
    StayRecord::lockBed(hung, 10, 1);
    try {
        AdmissionMovements(desk, 1).NovaInternacao({.patient = otherPatient,
                                                    .placement = {.insurer = 1,
                                                                  .specialty = w.specialty,
                                                                  .physician = w.doctor,
                                                                  .sector = w.sector,
                                                                  .room = 10,
                                                                  .bed = 1},
                                                    .moment = QDateTime::currentDateTime().addSecs(-600)});
        QFAIL("admitted into a bed another workstation holds");
    } catch (const DatabaseError &error) {
        QVERIFY(error.isLockTimeout());
        // The message has to start with the busy text; anything after it is not checked.
        QVERIFY(error.message().startsWith(u"O leito ou a internação está em uso em outra estação de trabalho."));
    }
    held.commit();
    QCOMPARE(count(desk, "SELECT COUNT(*) FROM INT_INTERNAMENTOS"), 0);
    QCOMPARE(count(desk, "SELECT COUNT(*) FROM INT_INTERNAMENTOS_ESTADIA"), 0);
}

// Before admitting, the patient is Liberado. After admitting, the patient is Internado, the
// admission is Ativa, and its room, bed, physician and start are read back. An unknown admission,
// 999, gives room 0.
void tst_AdmissionMovements::statusQueries()
{
    TestDatabase db;
    Connection &c = db.connection();
    Ward w(c);
    AdmissionMovements ops(c, 1);
    AdmissionStatus status(c);
    QCOMPARE(status.GetStatusPaciente(w.patient), TStatusPaciente::Liberado);
    const int cd = ops.NovaInternacao(
        {.patient = w.patient,
         .placement
         = {.insurer = 1, .specialty = w.specialty, .physician = w.doctor, .sector = w.sector, .room = 10, .bed = 1},
         .moment = at(1, 8)});
    QCOMPARE(status.GetStatusPaciente(w.patient), TStatusPaciente::Internado);
    QCOMPARE(status.GetStatusInternacao(cd), TStatusInternacao::Ativa);
    const TConfiguracaoAtualInternacao cfg = status.GetConfiguracaoAtualInternacao(cd);
    QCOMPARE(cfg.CD_QUARTO, 10);
    QCOMPARE(cfg.LEITO, 1);
    QCOMPARE(cfg.CD_MEDICO, w.doctor);
    QCOMPARE(cfg.DT_INTERNACAO, at(1, 8));
    QCOMPARE(status.GetConfiguracaoAtualInternacao(999).CD_QUARTO, 0);
    QVERIFY(!status.ExistePartoInternacao(cd));

    // The discharge is one day before now because the day count is taken against today's date and
    // expected to be 1.
    const QDateTime discharge = QDateTime::currentDateTime().addDays(-1);
    w.f.discharge(cd, discharge, 11);
    // After the discharge the admission is Outra rather than Ativa, can still return, and has no
    // return yet.
    QCOMPARE(status.GetStatusInternacao(cd), TStatusInternacao::Outra);
    QVERIFY(status.InternacaoPodeRetornar(cd));
    QVERIFY(!status.isInternacaoComRetorno(cd));
    QCOMPARE(status.GetStatusPacienteComLimiteRetorno(w.patient), TStatusPaciente::RetornoRecente);
    QCOMPARE(status.GetQtDiasUltimaInternacaoPaciente(w.patient, QDate::currentDate()), 1);
    // Three hours after the discharge, brought to a whole minute. Once an INT_ALTAS row of type
    // 'R' exists at that moment, the admission counts as returned and reports that same moment
    // back.
    const QDateTime volta = AdmissionMovements::toMinute(discharge.addSecs(3 * 3600));
    c.execute(QStringLiteral("INSERT INTO INT_ALTAS (CD_ALTA, CD_INTERNAMENTO, TIPO_ALTA, DT_ALTA) "
                             "VALUES (NEXT VALUE FOR GEN_INT_ALTAS_ID, ?, 'R', ?)"),
              {cd, volta});
    QVERIFY(status.isInternacaoComRetorno(cd));
    QCOMPARE(status.GetDataRetornoInternacao(cd), volta);
}

// Starts from a discharge of type 41 with a death document written directly. The physician change
// rewrites the M row. A document of only spaces keeps the old one, while a padded one is stored
// trimmed. A discharge moved to 9:30:55 lands at 9:30 in both tables.
void tst_AdmissionMovements::correctionsAfterDischarge()
{
    TestDatabase db;
    Connection &c = db.connection();
    Ward w(c);
    AdmissionMovements ops(c, 1);
    const int cd = ops.NovaInternacao(
        {.patient = w.patient,
         .placement
         = {.insurer = 1, .specialty = w.specialty, .physician = w.doctor, .sector = w.sector, .room = 10, .bed = 1},
         .moment = at(1, 8)});
    const int alta = w.f.discharge(cd, at(3, 8), 41);
    c.execute(QStringLiteral("UPDATE INT_ALTAS SET NR_DOC_OBITO = '1234567' WHERE CD_ALTA = ?"), {alta});

    ops.AlteraMedicoInternacao(cd, w.doctor2);
    QCOMPARE(count(c, "SELECT VALOR1 FROM INT_INTERNAMENTOS_MOV WHERE CD_INTERNAMENTO = ? AND TIPO = 'M'", {cd}),
             w.doctor2);
    ops.AlteraTipoAlta(alta, 42, QStringLiteral("   "));
    QCOMPARE(c.scalar(QStringLiteral("SELECT NR_DOC_OBITO FROM INT_ALTAS WHERE CD_ALTA = ?"), {alta}).toString(),
             QStringLiteral("1234567"));
    ops.AlteraTipoAlta(alta, 43, QStringLiteral(" 7654321 "));
    QCOMPARE(c.select(QStringLiteral("SELECT CD_TIPO_ALTA, NR_DOC_OBITO FROM INT_ALTAS WHERE CD_ALTA = ?"), {alta})
                 .rows()
                 .first(),
             (QVariantList {43, QStringLiteral("7654321")}));
    ops.AlteraDataAlta(cd, alta, at(4, 9, 30, 55));
    QCOMPARE(
        c.scalar(QStringLiteral("SELECT DT_ALTA FROM INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ?"), {cd}).toDateTime(),
        at(4, 9, 30));
    QCOMPARE(c.scalar(QStringLiteral("SELECT DT_ALTA FROM INT_ALTAS WHERE CD_ALTA = ?"), {alta}).toDateTime(),
             at(4, 9, 30));

    // existingId 0 creates a transfer record and returns its id; passing that id back updates the
    // same row, so one row remains with the second call's values.
    const int id = ops.GravaAltaTransferencia({.discharge = alta,
                                               .city = 0,
                                               .existingId = 0,
                                               .reason = QStringLiteral(" falta de leito de UTI "),
                                               .institution = QStringLiteral(" Hospital São José ")});
    QVERIFY(id > 0);
    // Same discharge with the existing id passed back: an update, not a second row.
    ops.GravaAltaTransferencia({.discharge = alta,
                                .city = 0,
                                .existingId = id,
                                .reason = QStringLiteral("vaga"),
                                .institution = QStringLiteral("Santa Casa")});
    const RowSet t = c.select(QStringLiteral("SELECT NM_ENTIDADE_REMOCAO, MOTIVO FROM INT_ALTA_TRANSFERENCIA"));
    QCOMPARE(t.size(), 1);
    QCOMPARE(t.rows().first(), (QVariantList {QStringLiteral("Santa Casa"), QStringLiteral("vaga")}));
}

CORVALIS_TEST_GUILESS_MAIN(tst_AdmissionMovements)
#include "tst_AdmissionMovements.moc"
