#include "StatisticsFixture.h"

#include "Fixtures.h"
#include "db/Connection.h"

namespace corvalis::test {

QDateTime StatisticsFixture::at(int month, int day, int hour, int minute)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

// Beds (31 days in March):
//   room 10 (sector A) beds 1, 2 and room 20 (sector B) beds 1, 2: 4 x 31 = 124 bed-days
//   room 30 (sector A) bed 1, the room interdicted from 10/03 00:00 to 20/03 00:00:
//     interdicted at the census moments of days 10 to 19, so 31 - 10 = 21 bed-days
//   room 40 (sector A) bed 1, inactive (and interdicted all month): no bed-day, not counted
//     among the interdicted beds either
//   bed-days of March: 145
//
// Stays (S = SUS, U = the private insurer; C = Clínica, X = Cirurgia):
//   s1 S/C 25/02 10:00 - 03/03 11:00 discharge: March patient-days 1, 2 (2), length 6
//   s2 U/C 05/03 08:00 - 05/03 17:00 discharge the same day: 1 patient-day, length 1
//   s3 S/X 06/03 09:00 room 10 (A), to room 20 (B) on 08/03 at 15:00, external transfer
//          10/03 10:00: days 6, 7 in A and 8, 9 in B (4), length 4
//   s4 S/X 12/03 08:00 discharged 14/03 10:00, returned 15/03 09:00 (the discharge undone),
//          death 20/03 10:00: days 12 to 19 (8), length 8, death after 48 hours
//   s5 cancelled admission 02/03 - 04/03: counts nowhere
//   s6 emergency-care admission 21/03, still open: counts nowhere
//   s7 S/C 25/03 22:00 room 20 (B), death 26/03 06:00: day 25 (1), length 1, death within
//          48 hours
//   s8 U/C 30/03 14:00, still in hospital: days 30, 31 (2)
// Patient-days 18 (A 7, B 11; C 6, X 12; SUS 15); entries 5 (SUS 3, U 2); exits 5:
// 2 discharges, 1 external transfer, 2 deaths; lengths 6 + 1 + 4 + 8 + 1 = 20.
// Births (mother s8): a boy born normally on 30/03 20:00, a girl by caesarean on 31/03
// 23:30 (the last day counts whole), a boy on 01/04 00:00 (April).
void StatisticsFixture::build(Connection &c)
{
    Fixtures f(c);
    sectorA = f.sector(QStringLiteral("Ala A"));
    sectorB = f.sector(QStringLiteral("Ala B"));
    f.room(10, sectorA, 2);
    f.room(20, sectorB, 2);
    f.room(30, sectorA, 1);
    f.room(40, sectorA, 0);
    // The rooms' specialty, which the admissions take too.
    clinica = c.scalar(QStringLiteral("SELECT CD_ESPECIALIDADE FROM INT_QUARTO WHERE CD_QUARTO = 10")).toInt();
    f.bed(40, 1, false);
    f.interdict('Q', 30, 0, at(3, 10, 0), at(3, 20, 0));
    f.interdict('L', 40, 1, at(2, 1, 0));
    cirurgia = f.specialty(QStringLiteral("Cirurgia"));
    privateInsurer = f.insurer(QStringLiteral("Unimed d'Oeste"), false);
    c.execute(QStringLiteral("UPDATE CONFIG_SISTEMA SET VALOR = '2' WHERE CAMPO = 'FL_NR_LEITOS_CONTRATADOS_SUS'"));
    const auto setSpecialty = [&c](int admission, int specialty) {
        c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET CD_ESPECIALIDADE = ? WHERE CD_INTERNAMENTO = ?"),
                  {specialty, admission});
    };

    const int s1 = f.admit(10, 1, at(2, 25, 10));
    f.discharge(s1, at(3, 3, 11), 11);

    const int s2 = f.admit(10, 2, at(3, 5, 8), 0, privateInsurer);
    f.discharge(s2, at(3, 5, 17), 11);

    const int s3 = f.admit(10, 2, at(3, 6, 9));
    setSpecialty(s3, cirurgia);
    f.move(s3, 'S', sectorB, 0, at(3, 8, 15));
    f.move(s3, 'L', 20, 1, at(3, 8, 15));
    f.discharge(s3, at(3, 10, 10), 31);

    const int s4 = f.admit(20, 2, at(3, 12, 8));
    setSpecialty(s4, cirurgia);
    f.discharge(s4, at(3, 14, 10), 11);
    c.execute(QStringLiteral("INSERT INTO INT_ALTAS (CD_ALTA, CD_INTERNAMENTO, TIPO_ALTA, DT_ALTA, TP_INTERNAMENTO) "
                             "VALUES (NEXT VALUE FOR GEN_INT_ALTAS_ID, ?, 'R', ?, 'I')"),
              {s4, at(3, 15, 9)});
    c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET DT_ALTA = NULL WHERE CD_INTERNAMENTO = ?"), {s4});
    f.stays(s4);
    f.discharge(s4, at(3, 20, 10), 41);

    const int s5 = f.admit(20, 2, at(3, 2, 8));
    c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET TP_INTERNAMENTO = 'C' WHERE CD_INTERNAMENTO = ?"), {s5});
    f.discharge(s5, at(3, 4, 8), 12);

    const int s6 = f.admit(10, 1, at(3, 21, 8));
    c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET TP_INTERNAMENTO = 'P' WHERE CD_INTERNAMENTO = ?"), {s6});
    f.stays(s6);

    const int s7 = f.admit(20, 1, at(3, 25, 22));
    f.discharge(s7, at(3, 26, 6), 42);

    const int s8 = f.admit(10, 2, at(3, 30, 14), 0, privateInsurer);
    const QString birth = QStringLiteral("INSERT INTO INT_PARTOS (ID, CD_INTERNAMENTO, DT_NASCIMENTO, SEXO, "
                                         "TP_PARTO, NAT_VIVO) VALUES (?, ?, ?, ?, ?, 'T')");
    c.execute(birth, {1, s8, at(3, 30, 20), QStringLiteral("M"), QStringLiteral("N")});
    c.execute(birth, {2, s8, at(3, 31, 23, 30), QStringLiteral("F"), QStringLiteral("C")});
    c.execute(birth, {3, s8, at(4, 1, 0), QStringLiteral("M"), QStringLiteral("N")});
}

} // namespace corvalis::test
