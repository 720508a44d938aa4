#pragma once

#include "data/LookupDefinition.h"
#include "db/RowSet.h"
#include "services/Recusa.h"

#include <optional>

namespace corvalis {

class Connection;

// The items that furnish a room (INT_CONFIG_QUARTO), priced by the item
// register: what TfrmConfigItensPorQuarto reads and writes. Every write asks
// the user's right to configure rooms again, and carries a log entry.
class RoomItems
{
public:
    static const QString SemPermissao; // "É necessário ter permissão, para acessar esta tela"
    static const QString InformeQuarto; // "Informe o quarto que esta sendo configurado"
    static const QString InformeItem; // "Informe o código do item"
    static const QString InformeQuantidade; // "Informe a quantidade do item"
    static const QString PerguntaExcluir; // "Deseja realmente excluir este item ?"

    RoomItems(Connection &connection, int userCode);

    // The room field: its search lists the rooms that have beds.
    static LookupDefinition roomLookup();
    // The item field: active items of the register.
    static LookupDefinition itemLookup();

    // Empty when the user may configure rooms.
    std::optional<Recusa> accessRefusal();

    // CD_QUARTO, NM_QUARTO, CD_TIPO_QUARTO, NM_TIPO_QUARTO, CD_SETOR, SETOR;
    // no row for an unknown room.
    RowSet room(int roomCode);
    // The room's list: CD_ITEM_QUARTO, NM_ITEM_QUARTO, QUANTIDADE,
    // VL_ITEM_QUARTO, VL_TOTAL, by item.
    RowSet items(int roomCode);
    // The quantity configured for the item in the room, if any.
    std::optional<int> quantity(int roomCode, int itemCode);

    // The checks of "OK", in order.
    static std::optional<Recusa> validate(int roomCode, int itemCode, int amount);
    // Stores the item's quantity in the room, a new row or the existing one.
    // Throws OperacaoRecusada (a check, the right) or DatabaseError.
    void save(int roomCode, int itemCode, int amount);
    // Removes the item from the room; answers whether it was there.
    bool remove(int roomCode, int itemCode);

private:
    void requireAccess();

    Connection &m_c;
    int m_userCode;
};

} // namespace corvalis
