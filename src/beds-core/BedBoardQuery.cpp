/*
 * Checks a typed date and time and reads the bed board for it. Both queries run inside one
 * transaction so the bed map and the room list describe the same snapshot. Assembly is then left
 * to `BedBoard::assemble`.
 */
#include "BedBoardQuery.h"

#include "db/Connection.h"

namespace corvalis {

const QString BedBoardQuery::MensagemFuturo
    = QStringLiteral("A data informada deve ser menor ou igual a data atual, verifique!");

BedBoardQuery::BedBoardQuery(Connection &connection)
    : m_c(connection)
{ }

QDateTime BedBoardQuery::typedMoment(const QString &texto, const QDateTime &agora)
{
    const QString minuto = texto.trimmed();
    // The text holds minutes only, so `agora`'s seconds are appended. If the text is "dd/MM/yyyy
    // HH:mm" and `agora` is at 7 seconds, ":07" is added. Typing the current minute therefore
    // yields `agora` itself, which `validate` accepts.
    const QDateTime momento
        = QDateTime::fromString(minuto + QStringLiteral(":%1").arg(agora.time().second(), 2, 10, QLatin1Char('0')),
                                QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return momento;
}

std::optional<Recusa> BedBoardQuery::validate(const QString &texto, const QDateTime &agora)
{
    const QDateTime momento = typedMoment(texto, agora);
    // Unparsable text is refused with the trimmed text quoted in the message. A time later than
    // `agora` is refused with `MensagemFuturo`; `nullopt` means accepted.
    if (!momento.isValid())
        return Recusa::warning(QStringLiteral("'%1' não é uma data e hora válida").arg(texto.trimmed()),
                               Recusa::Campo::Data);
    if (momento > agora)
        return Recusa::warning(MensagemFuturo, Recusa::Campo::Data);
    return std::nullopt;
}

BedBoard BedBoardQuery::read(const QDateTime &momento)
{
    // Both selects run in this transaction and it commits only after both have read. The map and
    // the room list agree, which is what lets `assemble` treat leftover beds as exceptional.
    Transaction snapshot(m_c);
    const RowSet beds = m_c.select(QStringLiteral("SELECT CD_QUARTO, LEITO, STATUS, CD_STATUS, TIPO, NM_LEITO "
                                                  "FROM PP_INT_GET_MAPA_LEITOS(?)"),
                                   {momento});
    // Every room, with or without beds, as the room map lists them. The beds
    // are put in the rooms' order (sector name, room) on this side: sorting
    // the map's wide rows in the database cost more than reading them.
    const RowSet rooms = m_c.select(
        QStringLiteral("SELECT S.CODIGO AS CD_SETOR, S.SETOR AS NM_SETOR, Q.CD_QUARTO, Q.NM_QUARTO, Q.CD_TIPO_QUARTO, "
                       "T.NM_TIPO_QUARTO, Q.CD_ESPECIALIDADE, E.NM_ESPECIALIDADE "
                       "FROM INT_QUARTO Q JOIN SETORES S ON S.CODIGO = Q.CD_SETOR "
                       "LEFT JOIN INT_TIPO_QUARTO T ON T.CD_TIPO_QUARTO = Q.CD_TIPO_QUARTO "
                       "LEFT JOIN GLO_ESPECIALIDADES E ON E.CD_ESPECIALIDADE = Q.CD_ESPECIALIDADE "
                       "ORDER BY S.SETOR, Q.CD_QUARTO"));
    snapshot.commit();
    return BedBoard::assemble(momento, rooms, beds);
}

} // namespace corvalis
