/*
 * Lists what lies under a room or a sector and writes the INT_INTERDICOES rows that the
 * interdiction operations need. The lists are ordered by code, and the bed locks follow them. The
 * occupancy counts ask PP_INT_GET_STATUS_LEITO for each bed at the moment and count the status 0
 * answers. endOpenRows and insertRow are the only writes, and they leave the transaction to the
 * caller.
 */
#include "InterdictionItems.h"

#include "StayRecord.h"
#include "db/Connection.h"

namespace corvalis {

namespace {

// Takes the first column of each row as an int, so a null becomes 0. An empty set gives an empty
// list.
QList<int> integers(const RowSet &rows)
{
    QList<int> result;
    for (const QVariantList &row : rows.rows())
        result << row.value(0).toInt();
    return result;
}

} // namespace

InterdictionItems::InterdictionItems(Connection &connection)
    : m_c(connection)
{ }

InterdictionItems::Quarto InterdictionItems::roomDetails(int quarto)
{
    const RowSet rows = m_c.select(QStringLiteral("SELECT Q.CD_TIPO_QUARTO, T.NM_TIPO_QUARTO, Q.CD_SETOR, S.SETOR "
                                                  "FROM INT_QUARTO Q "
                                                  "LEFT JOIN INT_TIPO_QUARTO T ON T.CD_TIPO_QUARTO = Q.CD_TIPO_QUARTO "
                                                  "LEFT JOIN SETORES S ON S.CODIGO = Q.CD_SETOR WHERE Q.CD_QUARTO = ?"),
                                   {quarto});
    // For an unknown room, both strings are empty.
    if (rows.isEmpty())
        return {};
    // Joins a code and a name. Type 3 named "Apartamento" gives "3 - Apartamento". Because of the
    // LEFT JOINs, a missing type or sector name leaves the text after the dash empty.
    const auto junto = [&](int codigo, int nome) {
        return QStringLiteral("%1 - %2").arg(rows.value(0, codigo).toInt()).arg(rows.value(0, nome).toString());
    };
    return {junto(0, 1), junto(2, 3)};
}

QList<int> InterdictionItems::bedsOfRoom(int quarto)
{
    return integers(
        m_c.select(QStringLiteral("SELECT CD_LEITO FROM INT_LEITO WHERE CD_QUARTO = ? ORDER BY CD_LEITO"), {quarto}));
}

QList<int> InterdictionItems::roomsOfSector(int setor)
{
    return integers(
        m_c.select(QStringLiteral("SELECT CD_QUARTO FROM INT_QUARTO WHERE CD_SETOR = ? ORDER BY CD_QUARTO"), {setor}));
}

int InterdictionItems::occupiedInRoom(int quarto, const QDateTime &momento)
{
    return occupied(QStringLiteral("Q.CD_QUARTO"), quarto, momento);
}

int InterdictionItems::occupiedInSector(int setor, const QDateTime &momento)
{
    return occupied(QStringLiteral("Q.CD_SETOR"), setor, momento);
}

// The column name is spliced into the text, while the code and the moment are bound as parameters.
// A bed counts only when its status code at the moment is 0.
int InterdictionItems::occupied(const QString &coluna, int codigo, const QDateTime &momento)
{
    return m_c
        .scalar(QStringLiteral("SELECT COUNT(*) FROM INT_LEITO L JOIN INT_QUARTO Q ON Q.CD_QUARTO = L.CD_QUARTO "
                               "WHERE %1 = ? AND (SELECT S.CD_STATUS FROM "
                               "PP_INT_GET_STATUS_LEITO(L.CD_QUARTO, L.CD_LEITO, ?) S) = 0")
                    .arg(coluna),
                {codigo, momento})
        .toInt();
}

void InterdictionItems::lockBedsOfRoom(int quarto)
{
    // Locks one bed at a time, in CD_LEITO order. A room with no beds locks nothing.
    for (int leito : bedsOfRoom(quarto))
        StayRecord::lockBed(m_c, quarto, leito);
}

void InterdictionItems::lockBedsOfSector(int setor)
{
    // Walks the sector's rooms in CD_QUARTO order, and each room's beds in turn.
    for (int quarto : roomsOfSector(setor))
        lockBedsOfRoom(quarto);
}

int InterdictionItems::endOpenRows(char tipo, int valor1, int valor2, const QDateTime &momento)
{
    const QString letra = QString(QLatin1Char(tipo));
    // Only 'L' also matches VALOR2. The moment both becomes DT_FIM and bounds DT_INICIO, so a row
    // that begins after the moment stays open.
    if (tipo == 'L')
        return m_c.execute(QStringLiteral("UPDATE INT_INTERDICOES SET DT_FIM = ? WHERE DT_FIM IS NULL AND TIPO = ? "
                                          "AND VALOR1 = ? AND VALOR2 = ? AND DT_INICIO <= ?"),
                           {momento, letra, valor1, valor2, momento});
    return m_c.execute(QStringLiteral("UPDATE INT_INTERDICOES SET DT_FIM = ? WHERE DT_FIM IS NULL AND TIPO = ? "
                                      "AND VALOR1 = ? AND DT_INICIO <= ?"),
                       {momento, letra, valor1, momento});
}

int InterdictionItems::insertRow(char tipo, int valor1, int valor2, const QString &observacoes, const QDateTime &inicio,
                                 int log)
{
    // The key comes from the generator through RETURNING. VALOR2 is stored null unless tipo is
    // 'L', and empty notes are stored null.
    return m_c
        .scalar(QStringLiteral("INSERT INTO INT_INTERDICOES (CD_INTERDICOES, TIPO, VALOR1, VALOR2, OBSERVACOES, "
                               "DT_INICIO, CD_LOG) VALUES (NEXT VALUE FOR GEN_INT_INTERDICOES_ID, ?, ?, ?, ?, ?, ?) "
                               "RETURNING CD_INTERDICOES"),
                {QString(QLatin1Char(tipo)), valor1,
                 tipo == 'L' ? QVariant(valor2) : QVariant(QMetaType::fromType<int>()),
                 observacoes.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(observacoes), inicio, log})
        .toInt();
}

} // namespace corvalis
