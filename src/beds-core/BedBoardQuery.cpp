#include "BedBoardQuery.h"

#include "db/Connection.h"

namespace corvalis {

const QString BedBoardQuery::MensagemFuturo
    = QStringLiteral("A data informada deve ser menor ou igual a data atual, verifique!");

BedBoardQuery::BedBoardQuery(Connection &connection)
    : m_c(connection)
{ }

QDateTime BedBoardQuery::momentoDigitado(const QString &texto, const QDateTime &agora)
{
    const QString minuto = texto.trimmed();
    const QDateTime momento
        = QDateTime::fromString(minuto + QStringLiteral(":%1").arg(agora.time().second(), 2, 10, QLatin1Char('0')),
                                QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return momento;
}

std::optional<Recusa> BedBoardQuery::validar(const QString &texto, const QDateTime &agora)
{
    const QDateTime momento = momentoDigitado(texto, agora);
    if (!momento.isValid())
        return Recusa::aviso(QStringLiteral("'%1' não é uma data e hora válida").arg(texto.trimmed()),
                             Recusa::Campo::Data);
    if (momento > agora)
        return Recusa::aviso(MensagemFuturo, Recusa::Campo::Data);
    return std::nullopt;
}

BedBoard BedBoardQuery::ler(const QDateTime &momento)
{
    BedBoard board;
    board.momento = momento;
    Transaction snapshot(m_c);
    board.setores = m_c.select(QStringLiteral("SELECT CD_SETOR, NM_SETOR, NUM_DISPONIVEIS, NUM_OCUPADOS, "
                                              "NUM_INTERDITADOS, NUM_INATIVOS, NUM_TOTAL "
                                              "FROM PP_INT_GET_MAPA_SETORES(?) ORDER BY NM_SETOR"),
                               {momento});
    board.quartos = m_c.select(
        QStringLiteral("SELECT CD_SETOR, CD_QUARTO, CD_TIPO_QUARTO, NM_TIPO_QUARTO, CD_ESPECIALIDADE, "
                       "NM_ESPECIALIDADE, NUM_DISPONIVEIS, NUM_OCUPADOS, NUM_INTERDITADOS, NUM_INATIVOS, NUM_TOTAL, "
                       "NM_QUARTO FROM PP_INT_GET_MAPA_QUARTOS(?) ORDER BY NM_SETOR, CD_QUARTO"),
        {momento});
    board.leitos = m_c.select(QStringLiteral("SELECT CD_QUARTO, LEITO, STATUS, TIPO, NM_LEITO "
                                             "FROM PP_INT_GET_MAPA_LEITOS(?) ORDER BY NM_SETOR, CD_QUARTO, LEITO"),
                              {momento});
    snapshot.commit();
    return board;
}

} // namespace corvalis
