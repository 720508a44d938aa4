// The one occupancy rule, as the bed map, the status procedures and the
// period rows apply it.

#include "Fixtures.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include <QTest>

using namespace corvalis;
using corvalis::test::Fixtures;
using corvalis::test::TestDatabase;

namespace {

// Reads the STATUS column of one bed from the bed map as it stood at the given moment, as a string
// such as DISPONIVEL or OCUPADO.
QString mapStatus(Connection &c, int room, int bed, const QDateTime &at)
{
    return c
        .scalar(QStringLiteral("SELECT STATUS FROM PP_INT_GET_MAPA_LEITOS(?) WHERE CD_QUARTO = ? AND LEITO = ?"),
                {at, room, bed})
        .toString();
}

// Every moment the tests use falls in one fixed month, so at(3, 15) is day 3 at 15:00 and a
// missing minute means :00.
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

} // namespace

class tst_Occupancy : public QObject
{
    Q_OBJECT
private slots:
    void mapFollowsThePatientThroughTransfers();
    void sameMomentMovementsTieByKey();
    void roomAndSectorCounts();
    void admissionDetailsAreCurrent();
    void patientAndAdmissionStatus();
    void returnWindow();
    void periodRowsAndFlags();
    void internedAtAMoment();
};

// Bed 10/1 and bed 11/1 are followed through an admission, a transfer, a second admission to the
// freed bed and two discharges; each change takes effect at its exact minute and not one minute
// before.
void tst_Occupancy::mapFollowsThePatientThroughTransfers()
{
    TestDatabase db;
    Connection &c = db.connection();
    Fixtures f(c);
    const int sector = f.sector();
    f.room(10, sector, 2);
    f.room(11, sector, 1);
    const int a = f.admit(10, 1, at(1, 8));
    f.move(a, 'L', 11, 1, at(3, 15)); // transferred on day 3 at 15:00
    const int b = f.admit(10, 1, at(4, 9)); // another patient takes the bed
    f.discharge(b, at(6, 12));
    f.discharge(a, at(7, 10));

    // One row of expected map statuses: the moment asked and the STATUS expected for bed 1 of room
    // 10 and for bed 1 of room 11.
    const struct
    {
        QDateTime moment;
        const char *bed10;
        const char *bed11;
    } cases[] = {
        {at(1, 7, 59), "DISPONIVEL", "DISPONIVEL"}, {at(1, 8), "OCUPADO", "DISPONIVEL"},
        {at(3, 14, 59), "OCUPADO", "DISPONIVEL"},   {at(3, 15), "DISPONIVEL", "OCUPADO"},
        {at(4, 9), "OCUPADO", "OCUPADO"},           {at(6, 12), "DISPONIVEL", "OCUPADO"},
        {at(7, 10), "DISPONIVEL", "DISPONIVEL"},
    };
    // For example at(3, 14, 59) still finds a in bed 10/1, while at(3, 15) finds that bed free and
    // a in 11/1; at(6, 12) b's discharge frees bed 10/1 at that very minute.
    for (const auto &expected : cases) {
        // The ISO moment serves only as the failure message of the room 11 check.
        const QString when = expected.moment.toString(Qt::ISODate);
        QCOMPARE(mapStatus(c, 10, 1, expected.moment), QString::fromLatin1(expected.bed10));
        QVERIFY2(mapStatus(c, 11, 1, expected.moment) == QString::fromLatin1(expected.bed11), qPrintable(when));
    }
    // At day 5 00:00 the occupant of bed 10/1 is b, not a, who left it on day 3.
    QCOMPARE(
        c.scalar(QStringLiteral("SELECT CD_INTERNAMENTO FROM PP_INT_GET_OCUPANTE_LEITO(10, 1, ?)"), {at(5, 0)}).toInt(),
        b);
}

void tst_Occupancy::sameMomentMovementsTieByKey()
{
    TestDatabase db;
    Connection &c = db.connection();
    Fixtures f(c);
    f.room(10, 0, 3);
    const int a = f.admit(10, 1, at(1, 8));
    // Two corrections recorded for the same minute: the later key wins.
    f.move(a, 'L', 10, 2, at(2, 9));
    f.move(a, 'L', 10, 3, at(2, 9));
    // Bed 1 is free as well, so the correction did move the patient out of the admission bed; bed
    // 2 lost to bed 3 only by key.
    QCOMPARE(mapStatus(c, 10, 2, at(2, 10)), QStringLiteral("DISPONIVEL"));
    QCOMPARE(mapStatus(c, 10, 3, at(2, 10)), QStringLiteral("OCUPADO"));
    QCOMPARE(mapStatus(c, 10, 1, at(2, 10)), QStringLiteral("DISPONIVEL"));
}

// Room 10 has beds 1 to 4 plus an inactive bed 5: bed 1 occupied, beds 2 and 5 interdicted, 3 and
// 4 free, giving 2, 1, 2, 0 and 5 in all, since an inactive bed under interdiction counts only as
// interdicted.
void tst_Occupancy::roomAndSectorCounts()
{
    TestDatabase db;
    Connection &c = db.connection();
    Fixtures f(c);
    const int sector = f.sector(QStringLiteral("Ala A"));
    f.room(10, sector, 4);
    f.bed(10, 5, false);
    f.room(12, sector, 0); // a room without beds
    f.admit(10, 1, at(1, 8));
    // Both interdictions start at day 1 00:00 and stay open, so they are in force at the day 2
    // query.
    f.interdict('L', 10, 2, at(1, 0));
    f.interdict('L', 10, 5, at(1, 0)); // inactive and interdicted: interdicted

    const RowSet rooms = c.select(QStringLiteral("SELECT CD_QUARTO, NUM_DISPONIVEIS, NUM_OCUPADOS, NUM_INTERDITADOS, "
                                                 "NUM_INATIVOS, NUM_TOTAL FROM PP_INT_GET_MAPA_QUARTOS(?) "
                                                 "ORDER BY CD_QUARTO"),
                                  {at(2, 0)});
    // Room 12 still has a row, with every count zero, so a room without beds is listed too.
    QCOMPARE(rooms.size(), 2);
    QCOMPARE(rooms.rows().at(0), (QVariantList {10, 2, 1, 2, 0, 5}));
    QCOMPARE(rooms.rows().at(1), (QVariantList {12, 0, 0, 0, 0, 0}));

    const RowSet sectors = c.select(QStringLiteral("SELECT NM_SETOR, NUM_DISPONIVEIS, NUM_OCUPADOS, NUM_INTERDITADOS, "
                                                   "NUM_INATIVOS, NUM_TOTAL FROM PP_INT_GET_MAPA_SETORES(?)"),
                                    {at(2, 0)});
    // The sector row is the sum of its two rooms, room 12 adding nothing.
    QCOMPARE(sectors.rows().at(0), (QVariantList {QStringLiteral("Ala A"), 2, 1, 2, 0, 5}));
}

// The details carry the latest movement of each kind: 'S' sets the sector, 'L' the room and bed,
// 'M' the physician, and the ID_ columns hold the ids of those movements.
void tst_Occupancy::admissionDetailsAreCurrent()
{
    TestDatabase db;
    Connection &c = db.connection();
    Fixtures f(c);
    const int sector = f.sector();
    const int other = f.sector(QStringLiteral("UTI"));
    f.room(10, sector, 1);
    f.room(50, other, 1);
    const int a = f.admit(10, 1, at(1, 8));
    // The admission's first movement row has the smallest id, and ID_DT_INTERNACAO must point to
    // it.
    const int firstId
        = c.scalar(QStringLiteral("SELECT MIN(ID) FROM INT_INTERNAMENTOS_MOV WHERE CD_INTERNAMENTO = ?"), {a}).toInt();
    const int doctor = f.physician(QStringLiteral("Dra. Nova"));
    const int idS = f.move(a, 'S', other, 0, at(2, 10));
    const int idL = f.move(a, 'L', 50, 1, at(2, 10));
    const int idM = f.move(a, 'M', doctor, 0, at(2, 11));

    const RowSet d = c.select(QStringLiteral("SELECT CD_SETOR, CD_QUARTO, LEITO, CD_MEDICO, NM_MEDICO, ID_SETOR, "
                                             "ID_QUARTO_LEITO, ID_MEDICO, ID_DT_INTERNACAO, CD_ALTA, DT_ALTA "
                                             "FROM PP_INT_GET_DETALHES_INTERNACAO(?)"),
                              {a});
    QCOMPARE(d.size(), 1);
    // While the admission is open CD_ALTA is 0 and DT_ALTA is a null value typed as QDateTime, so
    // QCOMPARE matches the null column.
    QCOMPARE(d.rows().at(0),
             (QVariantList {other, 50, 1, doctor, QStringLiteral("Dra. Nova"), idS, idL, idM, firstId, 0,
                            QVariant(QMetaType(QMetaType::QDateTime))}));
    // An admission code that does not exist yields no row.
    QCOMPARE(c.select(QStringLiteral("SELECT * FROM PP_INT_GET_DETALHES_INTERNACAO(-1)")).size(), 0);

    // Once discharged with type 41, the details carry the new discharge code, and the discharge
    // details report room 50, where the patient was at discharge, and a type name starting with
    // ÓBITO.
    const int alta = f.discharge(a, at(5, 9), 41);
    QCOMPARE(c.scalar(QStringLiteral("SELECT CD_ALTA FROM PP_INT_GET_DETALHES_INTERNACAO(?)"), {a}).toInt(), alta);
    const RowSet detail = c.select(QStringLiteral("SELECT CD_INTERNACAO, CD_QUARTO, NM_TIPO_ALTA FROM "
                                                  "PP_INT_GET_DETALHES_ALTA(?)"),
                                   {alta});
    QCOMPARE(detail.value(0, 0).toInt(), a);
    QCOMPARE(detail.value(0, 1).toInt(), 50);
    QVERIFY(detail.value(0, 2).toString().startsWith(u"ÓBITO"));
}

void tst_Occupancy::patientAndAdmissionStatus()
{
    TestDatabase db;
    Connection &c = db.connection();
    Fixtures f(c);
    f.room(10, 0, 2);
    const int patient = f.patient(QStringLiteral("MARIA"));
    const QString statusPatient = QStringLiteral("SELECT STATUS FROM PP_INT_GET_STATUS_PACIENTE(?)");
    // TRIM strips any padding around the returned STATUS before the comparison.
    const QString statusAdmission = QStringLiteral("SELECT TRIM(STATUS) FROM PP_INT_GET_STATUS_INTERNACAO(?)");
    // With no admission the patient is LIBERADO, and an unknown admission code such as 999 answers
    // INEXISTENTE.
    QCOMPARE(c.scalar(statusPatient, {patient}).toString(), QStringLiteral("LIBERADO"));
    QCOMPARE(c.scalar(statusAdmission, {999}).toString(), QStringLiteral("INEXISTENTE"));
    const int a = f.admit(10, 1, at(1, 8), patient);
    QCOMPARE(c.scalar(statusPatient, {patient}).toString(), QStringLiteral("INTERNADO"));
    QCOMPARE(c.scalar(statusAdmission, {a}).toString(), QStringLiteral("ATIVA"));
    // After a type 11 discharge the patient is LIBERADO again; once the second admission ends with
    // type 42 the patient becomes FALECIDO.
    f.discharge(a, at(2, 8), 11);
    QCOMPARE(c.scalar(statusPatient, {patient}).toString(), QStringLiteral("LIBERADO"));
    QCOMPARE(c.scalar(statusAdmission, {a}).toString(), QStringLiteral("ALTA"));
    const int b = f.admit(10, 2, at(3, 8), patient);
    f.discharge(b, at(4, 8), 42);
    QCOMPARE(c.scalar(statusPatient, {patient}).toString(), QStringLiteral("FALECIDO"));
}

void tst_Occupancy::returnWindow()
{
    TestDatabase db;
    Connection &c = db.connection();
    Fixtures f(c);
    f.room(10, 0, 4);
    // The return window is measured from the current time, so the moments are built backwards from
    // now and not with at().
    const QDateTime now = QDateTime::currentDateTime();
    const int recent = f.admit(10, 1, now.addDays(-10));
    f.discharge(recent, now.addDays(-2), 11);
    const int old = f.admit(10, 2, now.addDays(-30));
    f.discharge(old, now.addDays(-20), 11);
    const int death = f.admit(10, 3, now.addDays(-5));
    f.discharge(death, now.addDays(-1), 41);
    const int open = f.admit(10, 4, now.addDays(-1));
    Q_UNUSED(open);

    const QString count
        = QStringLiteral("SELECT COUNT(*) FROM PP_INT_PACIENTES_RETORNO_ALTA WHERE CD_INTERNAMENTO = ?");
    // Only the discharge 2 days ago is listed: the one 20 days ago lies outside the window, the
    // type 41 one is left out, and the open admission has no discharge.
    QCOMPARE(c.scalar(count, {recent}).toInt(), 1);
    QCOMPARE(c.scalar(count, {old}).toInt(), 0);
    QCOMPARE(c.scalar(count, {death}).toInt(), 0);
    // With the window set to 1 day the discharge 2 days back drops out, so the setting is read
    // when the procedure runs.
    c.execute(QStringLiteral("UPDATE CONFIG_SISTEMA SET VALOR = '1' WHERE CAMPO = 'FL_QT_DIAS_RETORNO_ALTA'"));
    QCOMPARE(c.scalar(count, {recent}).toInt(), 0);
}

// The period procedure gives one row per day of each stay, with the sector the stay was in that
// day and flags for what happened on it.
void tst_Occupancy::periodRowsAndFlags()
{
    TestDatabase db;
    Connection &c = db.connection();
    Fixtures f(c);
    const int sectorA = f.sector(QStringLiteral("A"));
    const int sectorB = f.sector(QStringLiteral("B"));
    f.room(10, sectorA, 2);
    f.room(20, sectorB, 1);
    // Day 1 08:00 to day 3 10:00, moved to sector B on day 2 at 15:00.
    const int stay = f.admit(10, 1, at(1, 8));
    f.move(stay, 'S', sectorB, 0, at(2, 15));
    f.move(stay, 'L', 20, 1, at(2, 15));
    f.discharge(stay, at(3, 10), 11);
    // A same-day stay that ends in death.
    const int sameDay = f.admit(10, 2, at(2, 9));
    f.discharge(sameDay, at(2, 18), 41);

    const RowSet rows
        = c.select(QStringLiteral("SELECT CD_INTERNAMENTO, DATA, CD_SETOR, FLAG_ADMITIDO, FLAG_INTERNADO, "
                                  "FLAG_ALTA, FLAG_OBITO, FLAG_TRANSFERIDO "
                                  "FROM PP_INT_GET_INTER_PERIODO(?, ?) ORDER BY CD_INTERNAMENTO, DATA"),
                   {QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime())});
    // The stay is admitted and interned on day 1 in A, interned in B on day 2 after the 15:00
    // move, and only discharged on day 3; the same-day stay has one row flagged admitted and death
    // but neither interned nor discharged, and the sector move sets no transfer flag.
    const QList<QVariantList> expected = {
        {stay, QDate(2026, 3, 1), sectorA, 1, 1, 0, 0, 0},
        {stay, QDate(2026, 3, 2), sectorB, 0, 1, 0, 0, 0},
        {stay, QDate(2026, 3, 3), sectorB, 0, 0, 1, 0, 0},
        {sameDay, QDate(2026, 3, 2), sectorA, 1, 0, 0, 1, 0},
    };
    // After these rows, day 2 must give 2 rows because both stays touch it, and the single
    // discharge of day 3 at 10:00 must be found with both bounds the bare day 3, so the end bound
    // reaches past that day's midnight.
    QCOMPARE(rows.rows(), expected);

    // One day, with a bare date meaning the whole day.
    QCOMPARE(c.select(QStringLiteral("SELECT * FROM PP_INT_GET_INTERNAMENTOS_DIA(?)"),
                      {QDateTime(QDate(2026, 3, 2), QTime())})
                 .size(),
             2);
    // Discharges in force of the period.
    QCOMPARE(c.select(QStringLiteral("SELECT * FROM PP_INT_GET_ALTAS_NO_PERIODO(?, ?)"),
                      {QDateTime(QDate(2026, 3, 3), QTime()), QDateTime(QDate(2026, 3, 3), QTime())})
                 .size(),
             1);
}

// Stay a runs from day 1 08:00 to day 4 08:00 and the second admission opens on day 3 08:00: one
// interned on day 2, two at day 3 12:00, and one at day 4 08:00, where a's discharge already
// counts.
void tst_Occupancy::internedAtAMoment()
{
    TestDatabase db;
    Connection &c = db.connection();
    Fixtures f(c);
    f.room(10, 0, 2);
    const int a = f.admit(10, 1, at(1, 8));
    f.admit(10, 2, at(3, 8));
    f.discharge(a, at(4, 8));
    const QString select = QStringLiteral("SELECT CD_INTERNAMENTO, CD_QUARTO, LEITO FROM "
                                          "PP_INT_GET_INTERNADOS_POR_DIA(?, 'T') ORDER BY 1");
    QCOMPARE(c.select(select, {at(2, 0)}).size(), 1);
    QCOMPARE(c.select(select, {at(3, 12)}).size(), 2);
    QCOMPARE(c.select(select, {at(4, 8)}).size(), 1);
}

CORVALIS_TEST_GUILESS_MAIN(tst_Occupancy)
#include "tst_Occupancy.moc"
