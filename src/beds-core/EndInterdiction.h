#pragma once

#include "services/Recusa.h"

#include <QDateTime>

#include <optional>

namespace corvalis {

class Connection;

// Ending an interdiction (TfrmInterdicoesFinaliza) without its screen. Every
// open row of the item is ended, with the rows beneath it when asked, in one
// transaction: the desk is told of success only when all of them were.
class EndInterdiction
{
public:
    // The open interdiction of an item, as the screen shows it.
    struct Aberta
    {
        int codigo = 0;
        QDateTime inicio;
        QString observacoes;
    };

    struct Pedido
    {
        char tipo = 'L'; // 'L' bed, 'Q' room, 'S' sector
        int valor1 = 0; // room ('L', 'Q') or sector ('S')
        int valor2 = 0; // bed ('L')
        QDateTime inicio; // of the loaded row
        QDateTime fim;
        bool encerrarFilhos = false; // the rooms of the sector, or the beds of the room
    };

    static const QString Pergunta; // "Deseja confirmar o encerramento?"
    static const QString PerguntaCancelar; // "Tem certeza que deseja cancelar o encerramento?"
    static const QString MensagemSucesso; // "Encerramento realizado com sucesso!"
    static const QString MensagemFalha; // "Ocorreram erros no encerramento, verifique!"

    explicit EndInterdiction(Connection &connection);

    // The sector's interdiction open now, or why there is none.
    std::optional<Recusa> loadSector(int setor, Aberta &aberta, const QDateTime &agora = {});
    // The open row of a room (valor2 -1) or of a bed, or why there is none.
    std::optional<Recusa> load(char tipo, int valor1, int valor2, Aberta &aberta);

    // The checks of "Confirma encerramento", in order ("now" is the clock).
    std::optional<Recusa> validate(const Pedido &pedido, const QDateTime &agora = {});
    // Ends the rows; throws OperacaoRecusada (no open row of the item left to
    // end) or DatabaseError, writing nothing.
    void confirm(const Pedido &pedido);

private:
    Connection &m_c;
};

} // namespace corvalis
