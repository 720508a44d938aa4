/*
 * Reads and writes the items configured for a room, and defines the lookups for the room and item
 * fields. Reads need no right. save and remove open a transaction, check the user's
 * room-configuration right inside it, and commit only after the write. save also validates its
 * arguments before opening the transaction and stamps a log id on the row.
 */
#include "RoomItems.h"

#include "auth/AccessRights.h"
#include "db/Connection.h"
#include "services/OperacaoRecusada.h"
#include "services/SystemLog.h"

namespace corvalis {

const QString RoomItems::SemPermissao = QStringLiteral("É necessário ter permissão, para acessar esta tela");
const QString RoomItems::InformeQuarto = QStringLiteral("Informe o quarto que esta sendo configurado");
const QString RoomItems::InformeItem = QStringLiteral("Informe o código do item");
const QString RoomItems::InformeQuantidade = QStringLiteral("Informe a quantidade do item");
const QString RoomItems::PerguntaExcluir = QStringLiteral("Deseja realmente excluir este item ?");

RoomItems::RoomItems(Connection &connection, int userCode)
    : m_c(connection)
    , m_userCode(userCode)
{ }

// The search joins INT_LEITO and SETORES with inner joins, so rooms without beds or without a
// sector are never listed. Rooms with no type still appear.
LookupDefinition RoomItems::roomLookup()
{
    LookupDefinition l;
    l.sql = QStringLiteral("SELECT NM_QUARTO FROM INT_QUARTO WHERE CD_QUARTO = :CD_QUARTO");
    l.notFoundMessage = QStringLiteral("Quarto não localizado, verifique!");
    l.search.caption = QStringLiteral("Pesquisando quartos");
    // NR_LEITOS counts the room's bed rows through GROUP BY. A room with 3 beds shows 3.
    l.search.sql = QStringLiteral("SELECT Q.CD_QUARTO, Q.NM_QUARTO, T.NM_TIPO_QUARTO, S.SETOR, COUNT(*) AS NR_LEITOS "
                                  "FROM INT_QUARTO Q JOIN INT_LEITO L ON L.CD_QUARTO = Q.CD_QUARTO "
                                  "JOIN SETORES S ON S.CODIGO = Q.CD_SETOR "
                                  "LEFT JOIN INT_TIPO_QUARTO T ON T.CD_TIPO_QUARTO = Q.CD_TIPO_QUARTO "
                                  "GROUP BY Q.CD_QUARTO, Q.NM_QUARTO, T.NM_TIPO_QUARTO, S.SETOR");
    l.search.columns = {{QStringLiteral("CD_QUARTO"), QStringLiteral("Quarto"), 50},
                        {QStringLiteral("NM_QUARTO"), QStringLiteral("Descrição"), 150},
                        {QStringLiteral("NM_TIPO_QUARTO"), QStringLiteral("Tipo"), 200},
                        {QStringLiteral("SETOR"), QStringLiteral("Setor"), 150},
                        {QStringLiteral("NR_LEITOS"), QStringLiteral("Nro. Leitos"), 75}};
    l.search.returnField = QStringLiteral("CD_QUARTO");
    l.search.searchField = QStringLiteral("NM_QUARTO");
    // The room search has no active field, and the typed room has no active check.
    l.search.activeField.clear();
    return l;
}

LookupDefinition RoomItems::itemLookup()
{
    LookupDefinition l;
    l.sql = QStringLiteral("SELECT NM_ITEM_QUARTO FROM INT_ITEM_QUARTO WHERE CD_ITEM_QUARTO = :CD_ITEM_QUARTO");
    l.activeField = QStringLiteral("FL_ATIVO");
    l.notFoundMessage = QStringLiteral("Item não cadastrado, verifique !");
    l.inactiveMessage = QStringLiteral("Este item encontra-se desativado, verifique!");
    l.search.caption = QStringLiteral("Pesquisando itens de quarto");
    l.search.sql = QStringLiteral("SELECT CD_ITEM_QUARTO, NM_ITEM_QUARTO, VL_ITEM_QUARTO FROM INT_ITEM_QUARTO");
    l.search.columns = {{QStringLiteral("CD_ITEM_QUARTO"), QStringLiteral("Item"), 50},
                        {QStringLiteral("NM_ITEM_QUARTO"), QStringLiteral("Descrição"), 200},
                        {QStringLiteral("VL_ITEM_QUARTO"), QStringLiteral("Valor"), 200}};
    l.search.returnField = QStringLiteral("CD_ITEM_QUARTO");
    l.search.searchField = QStringLiteral("NM_ITEM_QUARTO");
    // Only active items are offered, and the typed code is checked against FL_ATIVO.
    l.search.onlyActive = true;
    return l;
}

std::optional<Recusa> RoomItems::accessRefusal()
{
    // The right is read anew on each call, not kept in the object.
    if (AccessRights(m_c, m_userCode).allows(AccessRights::Right::RoomConfiguration))
        return std::nullopt;
    return Recusa::warning(SemPermissao, Recusa::Campo::Nenhum);
}

void RoomItems::requireAccess()
{
    if (const auto recusa = accessRefusal())
        throw OperacaoRecusada(*recusa);
}

// The LEFT JOINs keep a room whose type or sector is missing, with nulls in those columns.
RowSet RoomItems::room(int roomCode)
{
    return m_c.select(QStringLiteral("SELECT Q.CD_QUARTO, Q.NM_QUARTO, Q.CD_TIPO_QUARTO, T.NM_TIPO_QUARTO, "
                                     "Q.CD_SETOR, S.SETOR FROM INT_QUARTO Q "
                                     "LEFT JOIN INT_TIPO_QUARTO T ON T.CD_TIPO_QUARTO = Q.CD_TIPO_QUARTO "
                                     "LEFT JOIN SETORES S ON S.CODIGO = Q.CD_SETOR WHERE Q.CD_QUARTO = ?"),
                      {roomCode});
}

RowSet RoomItems::items(int roomCode)
{
    // The total is computed by the database: a price of 12.50 and a quantity of 4 give 50.00. A
    // configured row whose item is missing from the register is left out by the inner join.
    return m_c.select(QStringLiteral("SELECT C.CD_ITEM_QUARTO, I.NM_ITEM_QUARTO, C.QUANTIDADE, I.VL_ITEM_QUARTO, "
                                     "I.VL_ITEM_QUARTO * C.QUANTIDADE AS VL_TOTAL "
                                     "FROM INT_CONFIG_QUARTO C "
                                     "JOIN INT_ITEM_QUARTO I ON I.CD_ITEM_QUARTO = C.CD_ITEM_QUARTO "
                                     "WHERE C.CD_QUARTO = ? ORDER BY C.CD_ITEM_QUARTO"),
                      {roomCode});
}

std::optional<int> RoomItems::quantity(int roomCode, int itemCode)
{
    const QVariant q = m_c.scalar(
        QStringLiteral("SELECT QUANTIDADE FROM INT_CONFIG_QUARTO WHERE CD_QUARTO = ? AND CD_ITEM_QUARTO = ?"),
        {roomCode, itemCode});
    // A null answer gives nullopt, whether the pair has no row or its quantity is null.
    if (q.isNull())
        return std::nullopt;
    return q.toInt();
}

// Zero or negative values are refused, in the order room, item, quantity. Whether the codes exist
// is not checked here.
std::optional<Recusa> RoomItems::validate(int roomCode, int itemCode, int amount)
{
    if (roomCode <= 0)
        return Recusa::warning(InformeQuarto, Recusa::Campo::Quarto);
    if (itemCode <= 0)
        return Recusa::warning(InformeItem, Recusa::Campo::Item);
    if (amount <= 0)
        return Recusa::warning(InformeQuantidade, Recusa::Campo::Quantidade);
    return std::nullopt;
}

void RoomItems::save(int roomCode, int itemCode, int amount)
{
    if (const auto recusa = validate(roomCode, itemCode, amount))
        throw OperacaoRecusada(*recusa);
    // A failed check is thrown before the transaction opens. The right is checked inside it,
    // before any write.
    Transaction transaction(m_c);
    requireAccess();
    const int log = SystemLog(m_c, m_userCode).GetLogId();
    // MATCHING keeps one row per room and item. Saving again replaces the quantity and the log id.
    m_c.execute(QStringLiteral("UPDATE OR INSERT INTO INT_CONFIG_QUARTO (CD_QUARTO, CD_ITEM_QUARTO, QUANTIDADE, "
                               "CD_LOG) VALUES (?, ?, ?, ?) MATCHING (CD_QUARTO, CD_ITEM_QUARTO)"),
                {roomCode, itemCode, amount, log});
    transaction.commit();
}

bool RoomItems::remove(int roomCode, int itemCode)
{
    // remove runs no validate. A refused right throws before the DELETE.
    Transaction transaction(m_c);
    requireAccess();
    const int removed
        = m_c.execute(QStringLiteral("DELETE FROM INT_CONFIG_QUARTO WHERE CD_QUARTO = ? AND CD_ITEM_QUARTO = ?"),
                      {roomCode, itemCode});
    transaction.commit();
    // Answers false when the pair was not configured, though the commit still runs.
    return removed > 0;
}

} // namespace corvalis
