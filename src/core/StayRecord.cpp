#include "StayRecord.h"

#include "db/Connection.h"

namespace corvalis {

namespace {

// [start, end), an invalid end being open.
struct Interval
{
    QDateTime start;
    QDateTime end;
};

bool before(const QDateTime &a, const QDateTime &b) // with invalid as the end of time
{
    if (!a.isValid())
        return false;
    return !b.isValid() || a < b;
}

// What of `whole` none of `covered` covers.
QList<Interval> uncovered(const Interval &whole, const QList<Interval> &covered)
{
    QList<Interval> pieces {whole};
    for (const Interval &c : covered) {
        QList<Interval> next;
        for (const Interval &p : pieces) {
            if (!before(c.start, p.end) || !before(p.start, c.end)) {
                next << p; // no overlap
                continue;
            }
            if (p.start < c.start)
                next << Interval {p.start, c.start};
            if (before(c.end, p.end))
                next << Interval {c.end, p.end};
        }
        pieces = next;
    }
    return pieces;
}

// One row of a statement listing Columns.
StayRecord::Stay stayOf(const RowSet &rows, qsizetype i)
{
    const QVariant end = rows.value(i, QStringLiteral("DT_FIM"));
    return StayRecord::Stay {
        rows.value(i, QStringLiteral("CD_INTERNAMENTO")).toInt(), rows.value(i, QStringLiteral("CD_QUARTO")).toInt(),
        rows.value(i, QStringLiteral("CD_LEITO")).toInt(), rows.value(i, QStringLiteral("DT_INICIO")).toDateTime(),
        end.isNull() ? QDateTime() : end.toDateTime()};
}

const QString Columns = QStringLiteral("CD_INTERNAMENTO, CD_QUARTO, CD_LEITO, DT_INICIO, DT_FIM");

// The order that walks the key's descending index: "CD_QUARTO DESC, CD_LEITO
// DESC" for "CD_QUARTO = ? AND CD_LEITO = ?".
QString orderOf(const QString &key)
{
    QStringList columns;
    for (const QString &condition : key.split(QStringLiteral(" AND ")))
        columns << condition.section(u' ', 0, 0) + QStringLiteral(" DESC");
    return columns.join(QStringLiteral(", "));
}

} // namespace

StayRecord::StayRecord(Connection &connection)
    : m_c(connection)
{ }

void StayRecord::lockBed(Connection &connection, int room, int bed)
{
    // Writing the row locks it: a second workstation waits here until this
    // one ends, and then fails and starts again, seeing this one's work. (A
    // SELECT ... WITH LOCK through Qt's driver takes no lock.)
    connection.execute(QStringLiteral("UPDATE INT_LEITO SET CD_LEITO = CD_LEITO WHERE CD_QUARTO = ? AND CD_LEITO = ?"),
                       {room, bed});
}

void StayRecord::lockPatient(Connection &connection, int patient)
{
    connection.execute(QStringLiteral("UPDATE CLIENTES SET REGISTRO = REGISTRO WHERE REGISTRO = ?"), {patient});
}

QList<StayRecord::Stay> StayRecord::stays(int admission)
{
    QList<Stay> result;
    const RowSet rows = m_c.select(QStringLiteral("SELECT %1 FROM INT_INTERNAMENTOS_ESTADIA WHERE CD_INTERNAMENTO = ? "
                                                  "ORDER BY DT_INICIO")
                                       .arg(Columns),
                                   {admission});
    for (qsizetype i = 0; i < rows.size(); ++i)
        result << stayOf(rows, i);
    return result;
}

std::optional<StayRecord::Stay> StayRecord::probe(const QString &key, const QVariantList &values,
                                                  const QDateTime &start, const QDateTime &end, int except)
{
    // The other stays never overlap one another, so the one that began last
    // at or before `start` is the only one that can cover it (one probe of
    // the index); any other overlap begins inside the interval.
    QVariantList covering = values;
    covering << start << except;
    const RowSet before = m_c.select(QStringLiteral("SELECT FIRST 1 %1 FROM INT_INTERNAMENTOS_ESTADIA WHERE %2 "
                                                    "AND DT_INICIO <= ? AND CD_INTERNAMENTO <> ? "
                                                    "ORDER BY %3, DT_INICIO DESC")
                                         .arg(Columns, key, orderOf(key)),
                                     covering);
    if (!before.isEmpty()) {
        const Stay other = stayOf(before, 0);
        if (!other.end.isValid() || other.end > start)
            return other;
    }
    QVariantList inside = values;
    inside << start << except;
    QString sql = QStringLiteral("SELECT FIRST 1 %1 FROM INT_INTERNAMENTOS_ESTADIA WHERE %2 AND DT_INICIO > ? "
                                 "AND CD_INTERNAMENTO <> ?")
                      .arg(Columns, key);
    if (end.isValid()) {
        sql += QStringLiteral(" AND DT_INICIO < ?");
        inside << end;
    }
    const RowSet later = m_c.select(sql, inside);
    if (!later.isEmpty())
        return stayOf(later, 0);
    return std::nullopt;
}

std::optional<StayRecord::Conflict> StayRecord::conflictOnBed(int room, int bed, const QDateTime &start,
                                                              const QDateTime &end, int except)
{
    if (const auto other = probe(QStringLiteral("CD_QUARTO = ? AND CD_LEITO = ?"), {room, bed}, start, end, except))
        return Conflict {Conflict::Kind::Bed, *other};
    return std::nullopt;
}

std::optional<StayRecord::Conflict> StayRecord::conflictOfPatient(int patient, const QDateTime &start,
                                                                  const QDateTime &end, int except)
{
    if (const auto other = probe(QStringLiteral("CD_PACIENTE = ?"), {patient}, start, end, except))
        return Conflict {Conflict::Kind::Patient, *other};
    return std::nullopt;
}

std::optional<StayRecord::Conflict> StayRecord::rewrite(int admission)
{
    const QList<Stay> before = stays(admission);
    m_c.execute(QStringLiteral("EXECUTE PROCEDURE PP_INT_GRAVA_ESTADIAS(?)"), {admission});
    const QList<Stay> after = stays(admission);
    if (after.isEmpty())
        return std::nullopt;

    // What the admission holds now that it did not hold before: bed by bed,
    // and in hospital at all.
    struct Gain
    {
        int room;
        int bed;
        Interval interval;
    };
    QList<Gain> beds;
    QList<Interval> presence;
    QList<Interval> wasPresent;
    for (const Stay &b : before)
        wasPresent << Interval {b.start, b.end};
    for (const Stay &a : after) {
        QList<Interval> sameBed;
        for (const Stay &b : before)
            if (b.room == a.room && b.bed == a.bed)
                sameBed << Interval {b.start, b.end};
        for (const Interval &piece : uncovered(Interval {a.start, a.end}, sameBed))
            beds << Gain {a.room, a.bed, piece};
        presence << uncovered(Interval {a.start, a.end}, wasPresent);
    }
    if (beds.isEmpty() && presence.isEmpty())
        return std::nullopt;

    // Locked before looking: whoever else puts someone into these beds, or
    // this patient into hospital, waits for this transaction and then sees
    // it (or this one, having waited, fails and starts again).
    const int patient
        = m_c.scalar(QStringLiteral("SELECT CD_PACIENTE FROM INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ?"), {admission})
              .toInt();
    QList<QPair<int, int>> locked;
    for (const Gain &g : beds) {
        if (!locked.contains({g.room, g.bed})) {
            lockBed(m_c, g.room, g.bed);
            locked << QPair<int, int> {g.room, g.bed};
        }
    }
    if (!presence.isEmpty())
        lockPatient(m_c, patient);

    for (const Gain &g : beds)
        if (auto conflict = conflictOnBed(g.room, g.bed, g.interval.start, g.interval.end, admission))
            return conflict;
    for (const Interval &p : presence)
        if (auto conflict = conflictOfPatient(patient, p.start, p.end, admission))
            return conflict;
    return std::nullopt;
}

} // namespace corvalis
