#pragma once

#include <QList>
#include <QString>

namespace corvalis {

class Connection;
class SystemLog;

// Creates a room's beds in sequence: numbers first..first+count-1, named
// "Leito 1", "Leito 2"... (or "Leito A", "Leito B"...), all in one
// transaction with one log entry, or none at all.
class LeitosSequenciais
{
public:
    struct Pedido
    {
        int quarto = 0;
        int primeiro = 1;
        int quantidade = 1;
        QString prefixo = QStringLiteral("Leito");
        QString tipo;
        bool letras = false; // "Leito A" instead of "Leito 1"
    };

    static constexpr int MaximoLeitos = 99;

    LeitosSequenciais(Connection &connection, SystemLog &log);

    // The name a bed of the sequence gets.
    static QString name(const Pedido &pedido, int numero);
    // Numbers of the sequence the room already has.
    QList<int> existing(const Pedido &pedido);
    // Creates the beds; throws DatabaseError (nothing is written then).
    QList<int> create(const Pedido &pedido);

private:
    Connection &m_connection;
    SystemLog &m_log;
};

} // namespace corvalis
