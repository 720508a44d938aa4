#pragma once

#include <QDateTime>
#include <QString>

namespace corvalis {
class Connection;
}

namespace corvalis::test {

// Small, explicit rows for tests, written straight into the tables so that
// a test shows exactly the situation it checks.
class Fixtures
{
public:
    explicit Fixtures(Connection &connection);

    int sector(const QString &name = QStringLiteral("Posto"), bool active = true);
    int specialty(const QString &name = QStringLiteral("Clínica Médica"), bool active = true);
    int roomType(const QString &name = QStringLiteral("Enfermaria"));
    // A room of the sector (created when 0) and its beds 1..beds.
    int room(int code, int sector = 0, int beds = 0, bool active = true);
    void bed(int room, int bed, bool active = true);
    int physician(const QString &name = QStringLiteral("Dr. Teste"), bool internal = true, bool active = true);
    int insurer(const QString &name, bool sus, bool card = false, bool guide = false);
    int patient(const QString &name, const QDate &birth = QDate(1980, 5, 17), const QString &prontuario = {});

    // An admission placed in (room, bed) at the moment, with its three
    // opening movements; patient, insurer and specialty made when 0.
    int admit(int room, int bed, const QDateTime &at, int patient = 0, int insurer = 0);
    // A later movement of kind 'M', 'S' or 'L' at the moment.
    int move(int admission, char kind, int value1, int value2, const QDateTime &at);
    // A discharge of the given type at the moment.
    int discharge(int admission, const QDateTime &at, int type = 11);
    // Writes the admission's record of stays again from its rows, as the
    // operations do (admit, move and discharge call it).
    void stays(int admission);
    // A diagnosis (CID-10) of the unified procedure table, for either sex,
    // and, when given, a procedure billed under it in the competence the
    // discharge looks at (the current month before any import).
    void susCode(const QString &cid, const QString &procedure = {});

    // TIPO 'L', 'Q' or 'S'; an empty end leaves it open.
    int interdict(char kind, int value1, int value2, const QDateTime &start, const QDateTime &end = {});

    int sectorOfRoom(int room);

private:
    int nextKey(const char *generator);
    Connection &m_c;
    int m_physician = 0;
    int m_specialty = 0;
    int m_insurer = 0;
    int m_patients = 0;
};

} // namespace corvalis::test
