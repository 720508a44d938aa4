#pragma once

#include "services/Recusa.h"

#include <QDateTime>

#include <optional>

namespace corvalis {

class Connection;

// Starting an interdiction (TfrmInterdicoes) without its screen. A room
// interdicts its beds and a sector its rooms and their beds, each with a row
// of its own (same start and observations); an open row of an item beneath
// is ended at the start first. The whole interdiction is written in one
// transaction, every key from one generator: a failure leaves nothing.
class StartInterdiction
{
public:
    struct Pedido
    {
        char tipo = 0; // 'L' bed, 'Q' room, 'S' sector; 0 none chosen
        int valor1 = 0; // room ('L', 'Q') or sector ('S')
        int valor2 = 0; // bed ('L')
        QString observacoes;
        QDateTime inicio;
    };

    static const QString PerguntaQuarto;
    static const QString PerguntaSetor;
    static const QString PerguntaCancelar; // "Tem certeza que deseja cancelar a interdição?"

    StartInterdiction(Connection &connection, int userCode);

    // The checks of "Gravar" at the start moment, in order.
    std::optional<Recusa> validate(const Pedido &pedido);
    // The question a room or a sector asks before it is saved (empty for a bed).
    static QString question(char tipo);
    // Locks the beds it covers, checks again and writes; answers the main
    // row's key. Throws OperacaoRecusada or DatabaseError, writing nothing.
    int confirm(const Pedido &pedido);

private:
    void cascade(const Pedido &pedido, int log);

    Connection &m_c;
    int m_userCode;
};

} // namespace corvalis
