/*
 * Builds the three-level bed board from two result sets read for one moment: the bed map and the
 * room list. Beds are counted per room by status, and rooms with beds are summed into their
 * sectors. Beds are reordered to follow the rooms' order, then bed number. Lookups by sector or
 * room, and positions within a level, are linear scans over the assembled row sets.
 */
#include "BedBoard.h"

#include <QHash>
#include <QMap>

#include <algorithm>

namespace corvalis {

namespace {

// Keeps the rows whose column, read as int, equals `value`, and keeps the original columns. A
// missing column yields an empty set with the same columns.
RowSet rowsWhere(const RowSet &rows, const QString &column, int value)
{
    const int c = rows.columnIndex(column);
    QList<QVariantList> kept;
    for (const QVariantList &row : rows.rows())
        if (c >= 0 && row.value(c).toInt() == value)
            kept << row;
    return RowSet(rows.columns(), kept);
}

// Beds in each status (CD_STATUS 3 free, 0 occupied, 1 interdicted,
// 2 inactive) and in all.
struct Counters
{
    int free = 0;
    int occupied = 0;
    int interdicted = 0;
    int inactive = 0;
    int total = 0;

    // Any status outside 0–3 still counts toward `total` only. For example, status 5 adds 1 to
    // `total` and nothing else, so the four counters can sum to less than `total`.
    void add(int status)
    {
        switch (status) {
        case 0:
            ++occupied;
            break;
        case 1:
            ++interdicted;
            break;
        case 2:
            ++inactive;
            break;
        case 3:
            ++free;
            break;
        default:
            break;
        }
        ++total;
    }

    Counters &operator+=(const Counters &o)
    {
        free += o.free;
        occupied += o.occupied;
        interdicted += o.interdicted;
        inactive += o.inactive;
        total += o.total;
        return *this;
    }

    // The order matches `counterColumns`, which is how the counters line up under their headings.
    QVariantList values() const { return {free, occupied, interdicted, inactive, total}; }
};

QStringList counterColumns()
{
    return {QStringLiteral("NUM_DISPONIVEIS"), QStringLiteral("NUM_OCUPADOS"), QStringLiteral("NUM_INTERDITADOS"),
            QStringLiteral("NUM_INATIVOS"), QStringLiteral("NUM_TOTAL")};
}

} // namespace

BedBoard BedBoard::assemble(const QDateTime &moment, const RowSet &rooms, const RowSet &beds)
{
    QHash<int, Counters> perRoom;
    QMap<int, QList<QVariantList>> bedsPerRoom;
    const int bedRoom = beds.columnIndex(QStringLiteral("CD_QUARTO"));
    const int bedCode = beds.columnIndex(QStringLiteral("LEITO"));
    const int bedStatus = beds.columnIndex(QStringLiteral("CD_STATUS"));
    // One pass over the beds groups them by room code and counts each room's statuses.
    for (const QVariantList &bed : beds.rows()) {
        perRoom[bed.value(bedRoom).toInt()].add(bed.value(bedStatus).toInt());
        bedsPerRoom[bed.value(bedRoom).toInt()] << bed;
    }

    const auto column = [&rooms](const char *name) { return rooms.columnIndex(QString::fromLatin1(name)); };
    const int sector = column("CD_SETOR");
    const int sectorName = column("NM_SETOR");
    const int room = column("CD_QUARTO");
    const int roomName = column("NM_QUARTO");
    const int type = column("CD_TIPO_QUARTO");
    const int typeName = column("NM_TIPO_QUARTO");
    const int specialty = column("CD_ESPECIALIDADE");
    const int specialtyName = column("NM_ESPECIALIDADE");

    QList<QVariantList> bedRows;
    // `take` removes a room's beds from the map, so each bed is appended once. Whatever remains
    // after the room loop belongs to rooms the list did not have. Within a room, beds are sorted
    // by `LEITO` read as an integer.
    const auto addBedsOf = [&](int code) {
        QList<QVariantList> ofRoom = bedsPerRoom.take(code);
        std::sort(ofRoom.begin(), ofRoom.end(), [bedCode](const QVariantList &a, const QVariantList &b) {
            return a.value(bedCode).toInt() < b.value(bedCode).toInt();
        });
        bedRows += ofRoom;
    };

    QList<QVariantList> roomRows;
    QList<QVariantList> sectorRows; // CD_SETOR, NM_SETOR; counters added at the end
    QHash<int, Counters> perSector;
    // Rooms are processed in the order read. A room with no beds gets zero counters from the
    // default-constructed value.
    for (const QVariantList &r : rooms.rows()) {
        const Counters c = perRoom.value(r.value(room).toInt());
        addBedsOf(r.value(room).toInt());
        roomRows << (QVariantList {r.value(sector), r.value(room), r.value(type), r.value(typeName), r.value(specialty),
                                   r.value(specialtyName)}
                     + c.values() + QVariantList {r.value(roomName)});
        // Bedless rooms neither create nor add to a sector, so a sector whose rooms all lack beds
        // has no sector row. Example: in sector 4, room 10 has 2 free and 1 occupied and room 11
        // has 1 interdicted; sector 4 becomes 2, 1, 1, 0, 4.
        if (c.total == 0)
            continue;
        const int code = r.value(sector).toInt();
        // A sector row is created at its first room with beds, which fixes the sector order.
        if (!perSector.contains(code))
            sectorRows << QVariantList {r.value(sector), r.value(sectorName)};
        perSector[code] += c;
    }
    // Counters are appended only after the loop, when each sector's sum is complete.
    for (QVariantList &s : sectorRows)
        s += perSector.value(s.value(0).toInt()).values();
    // Beds of a room the list did not have (it cannot happen when both were
    // read in one snapshot) are kept, last.
    while (!bedsPerRoom.isEmpty())
        addBedsOf(bedsPerRoom.firstKey());

    BedBoard board;
    board.momento = moment;
    board.setores
        = RowSet(QStringList {QStringLiteral("CD_SETOR"), QStringLiteral("NM_SETOR")} + counterColumns(), sectorRows);
    board.quartos = RowSet(QStringList {QStringLiteral("CD_SETOR"), QStringLiteral("CD_QUARTO"),
                                        QStringLiteral("CD_TIPO_QUARTO"), QStringLiteral("NM_TIPO_QUARTO"),
                                        QStringLiteral("CD_ESPECIALIDADE"), QStringLiteral("NM_ESPECIALIDADE")}
                               + counterColumns() + QStringList {QStringLiteral("NM_QUARTO")},
                           roomRows);
    // The beds keep the bed map's own columns; only their row order changes.
    board.leitos = RowSet(beds.columns(), bedRows);
    return board;
}

RowSet BedBoard::roomsOfSector(int setor) const
{
    return rowsWhere(quartos, QStringLiteral("CD_SETOR"), setor);
}

RowSet BedBoard::bedsOfRoom(int quarto) const
{
    return rowsWhere(leitos, QStringLiteral("CD_QUARTO"), quarto);
}

// A linear search comparing `QVariant`s for equality. It returns -1 when the column is missing,
// the value is invalid, or no row matches.
int BedBoard::position(const RowSet &rows, const QString &column, const QVariant &value)
{
    const int c = rows.columnIndex(column);
    if (c < 0 || !value.isValid())
        return -1;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows.rows().at(i).value(c) == value)
            return int(i);
    return -1;
}

} // namespace corvalis
