// The bed board at a typed moment: each bed as it stood then (a patient who
// left that afternoon still in the bed before, an interdiction only while
// it lasted), and the counters of rooms and sectors read at the same moment.
// The bed map answers each bed as the one-bed status procedure does, and the
// board's rooms and sectors are the rows of the room and sector maps.

#include "BedBoardQuery.h"
#include "TestDatabase.h"

#include "Fixtures.h"

#include <QMap>
#include <QTest>

#include <utility>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Posto A: room 10 (beds 1 to 4, bed 4 switched off) and room 20 (bed 1);
// Posto B: room 30 (bed 1); Posto C: room 50 (switched off, bed 1), room 60
// (beds 1 to 3) and room 70 (no beds); Posto D (switched off): room 80
// (bed 1); Posto E: room 90 (no beds); Posto F: no rooms. Yesterday at
// 14:00 is the moment "base":
// - 10/1 holds a patient since the day before;
// - 20/1 held a patient from 08:00 who was moved to 10/2 at 15:00;
// - 10/3 is interdicted since two days before;
// - Posto B was interdicted from 13:00 to 16:00;
// - room 60 was interdicted from 13:30 to 15:30, over 60/1 whose patient
//   came the day before; 60/3 was registered at 14:30.
struct Board
{
    // Builds the layout described above; f is made from db.connection() in the initializer list,
    // which works only because db is declared before f.
    Board()
        : f(db.connection())
    {
        const int a = f.sector(QStringLiteral("Posto A"));
        const int b = f.sector(QStringLiteral("Posto B"));
        // Room 10 gets beds 1 to 3 here, and the next call adds bed 4 as switched off.
        f.room(10, a, 3);
        f.bed(10, 4, false);
        f.room(20, a, 1);
        f.room(30, b, 1);
        f.admit(10, 1, em(-24 * 60));
        // Admitted at 08:00 (six hours before base); the returned code is needed to move that
        // patient to 10/2 at 15:00 (em(60)).
        const int transferido = f.admit(20, 1, em(-6 * 60));
        f.move(transferido, 'L', 10, 2, em(60));
        f.interdict('L', 10, 3, em(-48 * 60));
        // The letter selects the level, as the layout says: 'L' is bed 10/3, 'S' here is Posto B
        // with 0 in the bed position, and 'Q' below is room 60; the two times are 13:00 and 16:00.
        f.interdict('S', b, 0, em(-60), em(120));
        const int c = f.sector(QStringLiteral("Posto C"));
        f.room(50, c, 1, false);
        f.room(60, c, 3);
        f.room(70, c, 0);
        f.admit(60, 1, em(-24 * 60));
        f.interdict('Q', 60, 0, em(-30), em(90));
        // Backdates 60/3's registration to 14:30; before that the bed counts as INATIVO, except
        // when room 60's interdiction covers it, as the base row shows INTERDITADO at 14:00.
        db.connection().execute(
            QStringLiteral("UPDATE INT_LEITO SET DT_CADASTRO = ? WHERE CD_QUARTO = 60 AND CD_LEITO = 3"), {em(30)});
        // Posto D is switched off, so its bed 80/1 is INATIVO at every moment checked.
        f.room(80, f.sector(QStringLiteral("Posto D"), false), 1);
        f.room(90, f.sector(QStringLiteral("Posto E")), 0); // a sector whose only room has no beds
        f.sector(QStringLiteral("Posto F")); // and one without rooms
        setorA = a;
        setorB = b;
        setorC = c;
    }

    // Minutes counted from yesterday at 14:00; for example em(90) is yesterday 15:30 and em(24 *
    // 60) is today 14:00.
    static QDateTime em(int minutos)
    {
        return QDateTime(QDate::currentDate().addDays(-1), QTime(14, 0)).addSecs(minutos * 60);
    }

    TestDatabase db;
    Fixtures f;
    int setorA = 0;
    int setorB = 0;
    int setorC = 0;
};

// Renders the bed rows in board order as "room/bed=STATUS"; the status is trimmed because the
// column can come back padded with blanks.
QString leitos(const BedBoard &board)
{
    QStringList out;
    for (int i = 0; i < board.leitos.size(); ++i)
        out << QStringLiteral("%1/%2=%3")
                   .arg(board.leitos.value(i, QStringLiteral("CD_QUARTO")).toInt())
                   .arg(board.leitos.value(i, QStringLiteral("LEITO")).toInt())
                   .arg(board.leitos.value(i, QStringLiteral("STATUS")).toString().trimmed());
    return out.join(u' ');
}

// "free/occupied/interdicted/inactive/total" of the row with that key.
QString contadores(const RowSet &rows, const QString &chave, int valor)
{
    // position gives -1 when no row has that key, and the function then returns a marker string,
    // so a lost row fails the comparison with readable output instead of reading row -1.
    const int linha = BedBoard::position(rows, chave, valor);
    if (linha < 0)
        return QStringLiteral("missing");
    QStringList out;
    for (const char *c : {"NUM_DISPONIVEIS", "NUM_OCUPADOS", "NUM_INTERDITADOS", "NUM_INATIVOS", "NUM_TOTAL"})
        out << rows.value(linha, QString::fromLatin1(c)).toString();
    return out.join(u'/');
}

// The rows as text, one line per row with the given columns.
QStringList render(const RowSet &rows, const QStringList &columns)
{
    QStringList out;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QStringList values;
        for (const QString &column : columns) {
            const QVariant v = rows.value(i, column);
            values << (v.isNull() ? QStringLiteral("null") : v.toString().trimmed());
        }
        out << values.join(u'|');
    }
    return out;
}

// The moments every level is checked at, in minutes from yesterday 14:00.
void moments()
{
    // Each moment sits on a boundary where something starts or ends, so whether the start and end
    // minutes are included is checked at every level.
    QTest::addColumn<int>("minutos");
    QTest::newRow("morning") << -7 * 60;
    QTest::newRow("room 60 interdicted from this minute") << -30;
    QTest::newRow("base: sector B and room 60 interdicted") << 0;
    QTest::newRow("60/3 registered this minute") << 30;
    QTest::newRow("the transfer freeing 20/1 this minute") << 60;
    QTest::newRow("room 60's interdiction ends this minute") << 90;
    QTest::newRow("sector B's interdiction ends this minute") << 120;
    QTest::newRow("a day later") << 24 * 60;
}

// Same order as contadores: free, occupied, interdicted, inactive, total.
const QStringList counters
    = {QStringLiteral("NUM_DISPONIVEIS"), QStringLiteral("NUM_OCUPADOS"), QStringLiteral("NUM_INTERDITADOS"),
       QStringLiteral("NUM_INATIVOS"), QStringLiteral("NUM_TOTAL")};

} // namespace

class tst_BedBoard : public QObject
{
    Q_OBJECT
private slots:
    void showsEachBedAsItStoodAtTheMoment_data();
    void showsEachBedAsItStoodAtTheMoment();
    // The three map tests share the same moments, so they check the same instants.
    void mapAnswersEachBedAsTheStatusProcedure_data() { moments(); }
    void mapAnswersEachBedAsTheStatusProcedure();
    void roomAndSectorMapsCountTheBedMap_data() { moments(); }
    void roomAndSectorMapsCountTheBedMap();
    void boardIsTheThreeMaps_data() { moments(); }
    void boardIsTheThreeMaps();
    void drillsDownToTheRoomsOfASectorAndTheBedsOfARoom();
    void typedMoment_data();
    void typedMoment();
};

void tst_BedBoard::showsEachBedAsItStoodAtTheMoment_data()
{
    QTest::addColumn<int>("minutos"); // from yesterday 14:00
    QTest::addColumn<QString>("beds");
    QTest::addColumn<QString>("postoA");
    QTest::addColumn<QString>("room10");
    QTest::addColumn<QString>("postoB");

    // At 07:00 Posto A has 10/1 occupied, 10/2 and 20/1 free, 10/3 interdicted and 10/4 inactive:
    // 2/1/1/1/5.
    QTest::newRow("morning, before the second patient came")
        << -7 * 60
        << "10/1=OCUPADO 10/2=DISPONIVEL 10/3=INTERDITADO 10/4=INATIVO 20/1=DISPONIVEL 30/1=DISPONIVEL 50/1=INATIVO "
           "60/1=OCUPADO 60/2=DISPONIVEL 60/3=INATIVO 80/1=INATIVO"
        << "2/1/1/1/5"
        << "1/1/1/1/4"
        << "1/0/0/0/1";
    // At 14:00 20/1 is occupied, so Posto A becomes 1/2/1/1/5, and Posto B's only bed is
    // interdicted with the sector: 0/0/1/0/1.
    QTest::newRow("early afternoon, sector B interdicted")
        << 0
        << "10/1=OCUPADO 10/2=DISPONIVEL 10/3=INTERDITADO 10/4=INATIVO 20/1=OCUPADO 30/1=INTERDITADO 50/1=INATIVO "
           "60/1=OCUPADO 60/2=INTERDITADO 60/3=INTERDITADO 80/1=INATIVO"
        << "1/2/1/1/5"
        << "1/1/1/1/4"
        << "0/0/1/0/1";
    // At 15:30 the 15:00 transfer has freed 20/1 and filled 10/2, so room 10 reads 0/2/1/1/4; room
    // 60's interdiction ends at this very minute and 60/2 and 60/3 are free again, so the end
    // minute is not included.
    QTest::newRow("after the transfer freed room 20")
        << 90
        << "10/1=OCUPADO 10/2=OCUPADO 10/3=INTERDITADO 10/4=INATIVO 20/1=DISPONIVEL 30/1=INTERDITADO 50/1=INATIVO "
           "60/1=OCUPADO 60/2=DISPONIVEL 60/3=DISPONIVEL 80/1=INATIVO"
        << "1/2/1/1/5"
        << "0/2/1/1/4"
        << "0/0/1/0/1";
    // At 16:00 Posto B's interdiction has ended, so 30/1 is free again and the sector reads
    // 1/0/0/0/1.
    QTest::newRow("the sector's interdiction ended at 16:00")
        << 120
        << "10/1=OCUPADO 10/2=OCUPADO 10/3=INTERDITADO 10/4=INATIVO 20/1=DISPONIVEL 30/1=DISPONIVEL 50/1=INATIVO "
           "60/1=OCUPADO 60/2=DISPONIVEL 60/3=DISPONIVEL 80/1=INATIVO"
        << "1/2/1/1/5"
        << "0/2/1/1/4"
        << "1/0/0/0/1";
}

void tst_BedBoard::showsEachBedAsItStoodAtTheMoment()
{
    QFETCH(int, minutos);
    QFETCH(QString, beds);
    QFETCH(QString, postoA);
    QFETCH(QString, room10);
    QFETCH(QString, postoB);
    Board b;
    const BedBoard board = BedBoardQuery(b.db.connection()).read(Board::em(minutos));
    // The board carries back the moment it was read at.
    QCOMPARE(board.momento, Board::em(minutos));
    QCOMPARE(leitos(board), beds);
    QCOMPARE(contadores(board.setores, QStringLiteral("CD_SETOR"), b.setorA), postoA);
    QCOMPARE(contadores(board.quartos, QStringLiteral("CD_QUARTO"), 10), room10);
    QCOMPARE(contadores(board.setores, QStringLiteral("CD_SETOR"), b.setorB), postoB);
}

// Compares each row of the whole-map procedure with the one-bed status procedure called for the
// same bed and moment.
void tst_BedBoard::mapAnswersEachBedAsTheStatusProcedure()
{
    QFETCH(int, minutos);
    Board b;
    Connection &c = b.db.connection();
    const QDateTime t = Board::em(minutos);
    const QStringList status
        = {QStringLiteral("CD_STATUS"), QStringLiteral("STATUS"), QStringLiteral("CD_INTERNAMENTO")};
    const RowSet map = c.select(QStringLiteral("SELECT CD_QUARTO, LEITO, CD_STATUS, STATUS, CD_INTERNAMENTO "
                                               "FROM PP_INT_GET_MAPA_LEITOS(?) ORDER BY CD_QUARTO, LEITO"),
                                {t});
    // 11 beds: four in room 10, one each in 20, 30, 50 and 80, and three in 60; rooms 70 and 90
    // have none, and switched-off rooms and sectors still appear.
    QCOMPARE(map.size(), 11);
    const QStringList fromMap = render(map, status);
    for (qsizetype i = 0; i < map.size(); ++i) {
        const QVariant room = map.value(i, QStringLiteral("CD_QUARTO"));
        const QVariant bed = map.value(i, QStringLiteral("LEITO"));
        const RowSet one = c.select(QStringLiteral("SELECT CD_STATUS, STATUS, CD_INTERNAMENTO "
                                                   "FROM PP_INT_GET_STATUS_LEITO(?, ?, ?)"),
                                    {room, bed, t});
        const QString where = QStringLiteral("%1/%2 ").arg(room.toInt()).arg(bed.toInt());
        // Each line is prefixed with room/bed so a mismatch names the bed; the one-bed result is
        // joined into one string, so no row gives an empty string and extra rows run together, and
        // either way the comparison fails.
        QCOMPARE(where + fromMap.at(i), where + render(one, status).join(QString()));
    }
}

void tst_BedBoard::roomAndSectorMapsCountTheBedMap()
{
    QFETCH(int, minutos);
    Board b;
    Connection &c = b.db.connection();
    const QDateTime t = Board::em(minutos);
    // The counters each room and sector should have, from the bed rows:
    // CD_STATUS 3 free, 0 occupied, 1 interdicted, 2 inactive.
    QMap<int, QList<int>> rooms;
    QMap<int, QList<int>> sectors;
    const RowSet map
        = c.select(QStringLiteral("SELECT CD_SETOR, CD_QUARTO, CD_STATUS FROM PP_INT_GET_MAPA_LEITOS(?)"), {t});
    for (qsizetype i = 0; i < map.size(); ++i) {
        // Turns the status code into a counter slot: code 3 goes to slot 0 (free), 0 to 1, 1 to 2
        // and 2 to 3; slot 4 is the total; an unknown code fails the test.
        const int position = QList<int> {3, 0, 1, 2}.indexOf(map.value(i, QStringLiteral("CD_STATUS")).toInt());
        QVERIFY(position >= 0);
        // Each bed is counted twice, once in its room and once in its sector.
        for (auto [level, key] : {std::pair {&rooms, map.value(i, QStringLiteral("CD_QUARTO")).toInt()},
                                  std::pair {&sectors, map.value(i, QStringLiteral("CD_SETOR")).toInt()}}) {
            QList<int> &n = (*level)[key];
            // On first use resize fills five zeros; on later uses the size is already five and
            // nothing changes.
            n.resize(5);
            ++n[position];
            ++n[4];
        }
    }
    // Produces "key|free|occupied|interdicted|inactive|total"; a key that never appeared gets five
    // zeros, which is what rooms 70 and 90 must show.
    const auto expected = [](const QMap<int, QList<int>> &level, int key) {
        QStringList out {QString::number(key)};
        for (int n : level.value(key, QList<int>(5)))
            out << QString::number(n);
        return out.join(u'|');
    };

    const RowSet roomMap = c.select(QStringLiteral("SELECT * FROM PP_INT_GET_MAPA_QUARTOS(?) ORDER BY CD_QUARTO"), {t});
    QStringList roomsExpected;
    // Every room must be in the room map in code order, including bedless ones and those in
    // switched-off places.
    for (int room : {10, 20, 30, 50, 60, 70, 80, 90})
        roomsExpected << expected(rooms, room);
    QCOMPARE(render(roomMap, QStringList {QStringLiteral("CD_QUARTO")} + counters), roomsExpected);

    const RowSet sectorMap
        = c.select(QStringLiteral("SELECT * FROM PP_INT_GET_MAPA_SETORES(?) ORDER BY NM_SETOR"), {t});
    QStringList sectorsExpected;
    for (int sector : sectors.keys()) // the sectors with beds, keys in the order of their names
        sectorsExpected << expected(sectors, sector);
    // Four sectors have beds (A, B, C, D); Posto E has only a bedless room and Posto F no rooms,
    // and since the lists are compared whole, the sector map must leave both out.
    QCOMPARE(sectors.size(), 4);
    QCOMPARE(render(sectorMap, QStringList {QStringLiteral("CD_SETOR")} + counters), sectorsExpected);
}

// The board must equal the three map procedures read at the same moment, ordered by sector name,
// then room, then bed.
void tst_BedBoard::boardIsTheThreeMaps()
{
    QFETCH(int, minutos);
    Board b;
    Connection &c = b.db.connection();
    const QDateTime t = Board::em(minutos);
    const BedBoard board = BedBoardQuery(c).read(t);
    const RowSet sectors = c.select(QStringLiteral("SELECT CD_SETOR, NM_SETOR, NUM_DISPONIVEIS, NUM_OCUPADOS, "
                                                   "NUM_INTERDITADOS, NUM_INATIVOS, NUM_TOTAL "
                                                   "FROM PP_INT_GET_MAPA_SETORES(?) ORDER BY NM_SETOR"),
                                    {t});
    QCOMPARE(board.setores.columns(), sectors.columns());
    QCOMPARE(render(board.setores, sectors.columns()), render(sectors, sectors.columns()));
    const RowSet rooms = c.select(
        QStringLiteral("SELECT CD_SETOR, CD_QUARTO, CD_TIPO_QUARTO, NM_TIPO_QUARTO, CD_ESPECIALIDADE, "
                       "NM_ESPECIALIDADE, NUM_DISPONIVEIS, NUM_OCUPADOS, NUM_INTERDITADOS, NUM_INATIVOS, NUM_TOTAL, "
                       "NM_QUARTO FROM PP_INT_GET_MAPA_QUARTOS(?) ORDER BY NM_SETOR, CD_QUARTO"),
        {t});
    QCOMPARE(board.quartos.columns(), rooms.columns());
    QCOMPARE(render(board.quartos, rooms.columns()), render(rooms, rooms.columns()));
    const RowSet beds = c.select(QStringLiteral("SELECT CD_QUARTO, LEITO, STATUS, CD_STATUS, TIPO, NM_LEITO "
                                                "FROM PP_INT_GET_MAPA_LEITOS(?) ORDER BY NM_SETOR, CD_QUARTO, LEITO"),
                                 {t});
    // For beds only the values of these columns are compared, not the board's column list.
    QCOMPARE(render(board.leitos, beds.columns()), render(beds, beds.columns()));
}

void tst_BedBoard::drillsDownToTheRoomsOfASectorAndTheBedsOfARoom()
{
    Board b;
    const BedBoard board = BedBoardQuery(b.db.connection()).read(Board::em(0));
    // Sectors by name: Posto A before Posto B.
    QCOMPARE(board.setores.value(0, QStringLiteral("CD_SETOR")).toInt(), b.setorA);
    const RowSet quartos = board.roomsOfSector(b.setorA);
    QCOMPARE(quartos.size(), 2);
    QCOMPARE(quartos.value(0, QStringLiteral("CD_QUARTO")).toInt(), 10);
    QCOMPARE(quartos.value(1, QStringLiteral("CD_QUARTO")).toInt(), 20);
    const RowSet leitos = board.bedsOfRoom(20);
    QCOMPARE(leitos.size(), 1);
    QCOMPARE(leitos.value(0, QStringLiteral("STATUS")).toString().trimmed(), QStringLiteral("OCUPADO"));
    // An unknown sector code gives an empty set.
    QVERIFY(board.roomsOfSector(-1).isEmpty());
}

void tst_BedBoard::typedMoment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("moment"); // invalid: not a date and time
    QTest::addColumn<QString>("refusal");

    // A fixed day and clock are passed in as "now", so the results do not depend on when the test
    // runs.
    const QDate dia(2026, 12, 15);
    const QString futuro = BedBoardQuery::MensagemFuturo;
    // Typed text has minute precision: the current minute is accepted even though the clock is at
    // 42 seconds, and the result carries those 42 seconds; the next minute is already in the
    // future and refused.
    QTest::newRow("the current minute, with the clock's seconds")
        << "15/12/2026 10:30" << QDateTime(dia, QTime(10, 30, 42)) << QString();
    QTest::newRow("the next minute") << "15/12/2026 10:31" << QDateTime(dia, QTime(10, 31, 42)) << futuro;
    QTest::newRow("tomorrow") << "16/12/2026 00:00" << QDateTime(dia.addDays(1), QTime(0, 0, 42)) << futuro;
    QTest::newRow("a year ago") << "15/12/2025 10:30" << QDateTime(QDate(2025, 12, 15), QTime(10, 30, 42)) << QString();
    // 31 November does not exist, so no moment is produced and the refusal quotes the text as
    // typed.
    QTest::newRow("no such day") << "31/11/2026 10:00" << QDateTime()
                                 << "'31/11/2026 10:00' não é uma data e hora válida";
    // The quoted text loses its outer blanks, so an untouched mask is quoted as '/  /       :'.
    QTest::newRow("blank mask") << "  /  /       :  " << QDateTime() << "'/  /       :' não é uma data e hora válida";
}

void tst_BedBoard::typedMoment()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, moment);
    QFETCH(QString, refusal);
    const QDateTime agora(QDate(2026, 12, 15), QTime(10, 30, 42));
    QCOMPARE(BedBoardQuery::typedMoment(text, agora), moment);
    const auto recusa = BedBoardQuery::validate(text, agora);
    // An accepted text gives no refusal, which compares as a null QString.
    QCOMPARE(recusa ? recusa->mensagem : QString(), refusal);
}

QTEST_GUILESS_MAIN(tst_BedBoard)
#include "tst_BedBoard.moc"
