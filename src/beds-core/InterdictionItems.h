#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace corvalis {

class Connection;

// What lies beneath a room or a sector, and the rows of INT_INTERDICOES the
// two interdiction operations write. Every key comes from the one generator
// GEN_INT_INTERDICOES_ID, the main row's as well as the rows beneath.
class InterdictionItems
{
public:
    // The type and the sector of a room, each as "code - name".
    struct Quarto
    {
        QString tipo;
        QString setor;
    };

    explicit InterdictionItems(Connection &connection);

    Quarto roomDetails(int quarto);

    QList<int> bedsOfRoom(int quarto);
    QList<int> roomsOfSector(int setor);
    // Beds of the room, or of every room of the sector, occupied at the moment.
    int occupiedInRoom(int quarto, const QDateTime &momento);
    int occupiedInSector(int setor, const QDateTime &momento);
    // Locks the beds an interdiction covers, the way the movements lock the
    // bed they write, so that an admission and an interdiction of the same
    // bed wait for one another instead of both succeeding.
    void lockBedsOfRoom(int quarto);
    void lockBedsOfSector(int setor);

    // Ends the item's rows open at the moment (those that began by then);
    // answers how many. tipo 'L' uses VALOR2, 'Q' and 'S' do not.
    int endOpenRows(char tipo, int valor1, int valor2, const QDateTime &momento);
    // A new open row; answers its key.
    int insertRow(char tipo, int valor1, int valor2, const QString &observacoes, const QDateTime &inicio, int log);

private:
    // Occupied beds of the rooms whose column (one of the two above, never
    // outside input) holds the code.
    int occupied(const QString &coluna, int codigo, const QDateTime &momento);

    Connection &m_c;
};

} // namespace corvalis
