/*
 * Builds the room and bed search queries on the bed and room map procedures, evaluated at a given
 * moment. A search mode picks which state is kept: a counter above zero for the sector totals, a
 * STATUS value for the beds. modeName and modeState translate a mode into its display label and
 * its state text.
 */
#include "BedSearchQueries.h"

#include "db/Connection.h"

namespace corvalis {

BedSearchQueries::BedSearchQueries(Connection &connection)
    : m_connection(connection)
{ }

QString BedSearchQueries::modeName(TQuartoLeitoPesquisa modo)
{
    switch (modo) {
    case TQuartoLeitoPesquisa::Todos:
        return QStringLiteral("Todos");
    case TQuartoLeitoPesquisa::Disponivel:
        return QStringLiteral("Somente os disponíveis");
    case TQuartoLeitoPesquisa::Ocupado:
        return QStringLiteral("Somente os ocupados");
    case TQuartoLeitoPesquisa::Inativo:
        return QStringLiteral("Somente os inativos");
    case TQuartoLeitoPesquisa::Interditado:
        return QStringLiteral("Somente os interditados");
    }
    // Reached only for a value outside the enumerators; it answers an empty label.
    return {};
}

QString BedSearchQueries::modeState(TQuartoLeitoPesquisa modo)
{
    switch (modo) {
    case TQuartoLeitoPesquisa::Todos:
        return {};
    case TQuartoLeitoPesquisa::Disponivel:
        return QStringLiteral("DISPONIVEL");
    case TQuartoLeitoPesquisa::Ocupado:
        return QStringLiteral("OCUPADO");
    case TQuartoLeitoPesquisa::Inativo:
        return QStringLiteral("INATIVO");
    case TQuartoLeitoPesquisa::Interditado:
        return QStringLiteral("INTERDITADO");
    }
    return {};
}

RowSet BedSearchQueries::freeBeds(const QDateTime &momento)
{
    // Only beds whose STATUS is exactly 'DISPONIVEL' at the moment are kept, ordered by room and
    // then bed.
    return m_connection.select(QStringLiteral("SELECT * FROM PP_INT_GET_MAPA_LEITOS(?) WHERE STATUS = 'DISPONIVEL' "
                                              "ORDER BY CD_QUARTO, LEITO"),
                               {momento});
}

RowSet BedSearchQueries::sectors(TQuartoLeitoPesquisa modo, const QDateTime &momento)
{
    // The mode picks the counter that must be above zero; the column names
    // are fixed here, never taken from outside.
    QString condicao;
    switch (modo) {
    case TQuartoLeitoPesquisa::Todos:
        condicao = QStringLiteral("1 = 1");
        break;
    case TQuartoLeitoPesquisa::Disponivel:
        condicao = QStringLiteral("NUM_DISPONIVEIS > 0");
        break;
    case TQuartoLeitoPesquisa::Ocupado:
        condicao = QStringLiteral("NUM_OCUPADOS > 0");
        break;
    case TQuartoLeitoPesquisa::Inativo:
        condicao = QStringLiteral("NUM_INATIVOS > 0");
        break;
    case TQuartoLeitoPesquisa::Interditado:
        condicao = QStringLiteral("NUM_INTERDITADOS > 0");
        break;
    }
    // The filter applies per room row before grouping. In mode Disponivel, a sector with room A (2
    // free, 1 occupied) and room B (0 free, 3 occupied) shows 2 free and 1 occupied, because room
    // B is left out of the sums.
    return m_connection.select(
        QStringLiteral("SELECT CD_SETOR, NM_SETOR, SUM(NUM_DISPONIVEIS) AS NUM_DISPONIVEIS, SUM(NUM_OCUPADOS) AS "
                       "NUM_OCUPADOS, SUM(NUM_INTERDITADOS) AS NUM_INTERDITADOS, SUM(NUM_INATIVOS) AS NUM_INATIVOS, "
                       "SUM(NUM_TOTAL) AS NUM_TOTAL FROM PP_INT_GET_MAPA_QUARTOS(?) WHERE ")
            + condicao + QStringLiteral(" GROUP BY CD_SETOR, NM_SETOR ORDER BY CD_SETOR"),
        {momento});
}

RowSet BedSearchQueries::sectorBeds(TQuartoLeitoPesquisa modo, const QDateTime &momento, int cdSetor)
{
    const QString estado = modeState(modo);
    const QString select = QStringLiteral("SELECT CD_SETOR, CD_QUARTO, LEITO, NM_QUARTO, NM_LEITO, STATUS FROM "
                                          "PP_INT_GET_MAPA_LEITOS(?) WHERE CD_SETOR = ?");
    const QString order = QStringLiteral(" ORDER BY CD_QUARTO, LEITO");
    if (estado.isEmpty())
        return m_connection.select(select + order, {momento, cdSetor});
    // STATUS is trimmed before the comparison, and the state is bound as a parameter rather than
    // pasted into the text.
    return m_connection.select(select + QStringLiteral(" AND TRIM(STATUS) = ?") + order, {momento, cdSetor, estado});
}

} // namespace corvalis
