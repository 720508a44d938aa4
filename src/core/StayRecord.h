#pragma once

#include <QDateTime>
#include <QList>

#include <optional>

namespace corvalis {

class Connection;

// The record of stays (INT_INTERNAMENTOS_ESTADIA): each interval during which
// an admission holds a bed. Every operation that writes an admission's
// movements, discharges, returns or dates calls rewrite() in its own
// transaction; the occupancy procedures read the record.
//
// No two stays may overlap on a bed, nor two stays of one patient: the
// readers find the stay in force on a bed in one probe only because of that.
// rewrite() keeps it so under locks, and the checks before a write ask the
// same question of the interval the write will make.
class StayRecord
{
public:
    struct Stay
    {
        int admission = 0;
        int room = 0;
        int bed = 0;
        QDateTime start;
        QDateTime end; // invalid: still there
    };
    struct Conflict
    {
        enum class Kind { Bed, Patient };
        Kind kind = Kind::Bed;
        Stay other; // the other admission's stay
    };

    explicit StayRecord(Connection &connection);

    // Inside the caller's transaction, after it wrote the admission's rows:
    // writes the admission's stays again (PP_INT_GRAVA_ESTADIAS). Every bed
    // the admission now holds for longer than before is locked, and so is the
    // patient when the admission is now in hospital for longer; then the
    // stays gained are checked against every other. Answers the first
    // overlap found; the caller must then refuse and roll back.
    std::optional<Conflict> rewrite(int admission);

    // Would [start, end) on the bed, or of the patient, overlap a stay of
    // another admission than `except`? An invalid end is open.
    std::optional<Conflict> conflictOnBed(int room, int bed, const QDateTime &start, const QDateTime &end, int except);
    std::optional<Conflict> conflictOfPatient(int patient, const QDateTime &start, const QDateTime &end, int except);

    QList<Stay> stays(int admission);

    // Locks the bed's row for the caller's transaction: every operation that
    // puts an admission into a bed takes it first, so they take turns.
    static void lockBed(Connection &connection, int room, int bed);
    static void lockPatient(Connection &connection, int patient);

private:
    // `key` is the condition naming the bed or the patient, `values` its values.
    std::optional<Stay> probe(const QString &key, const QVariantList &values, const QDateTime &start,
                              const QDateTime &end, int except);

    Connection &m_c;
};

} // namespace corvalis
