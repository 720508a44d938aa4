/*
 * Loads the open interdiction of a sector, room or bed, checks a request to end it, and ends the
 * rows. loadSector and load find the open row's key through BedStatus and read its start and notes
 * with lerAberta. validate checks the typed end against the loaded start. It also refuses to end a
 * bed or room while an item above it is interdicted at the current time. confirm reruns validate,
 * then ends the item's open rows inside retryOnLockConflict, and those beneath it when asked, all
 * in one transaction. It commits only when the item itself had a row to end.
 */
#include "EndInterdiction.h"

#include "InterdictionItems.h"
#include "db/Connection.h"
#include "db/LockRetry.h"
#include "services/BedStatus.h"
#include "services/OperacaoRecusada.h"

namespace corvalis {

const QString EndInterdiction::Pergunta = QStringLiteral("Deseja confirmar o encerramento?");
const QString EndInterdiction::PerguntaCancelar = QStringLiteral("Tem certeza que deseja cancelar o encerramento?");
const QString EndInterdiction::MensagemSucesso = QStringLiteral("Encerramento realizado com sucesso!");
const QString EndInterdiction::MensagemFalha = QStringLiteral("Ocorreram erros no encerramento, verifique!");

namespace {

// An invalid moment means the clock is used. The default argument {} is an invalid moment.
QDateTime orNow(const QDateTime &momento)
{
    return momento.isValid() ? momento : QDateTime::currentDateTime();
}

// Fills aberta from the row with this key. It answers false and leaves aberta untouched when no
// row has the key, for example a key of 0.
bool lerAberta(Connection &c, int codigo, EndInterdiction::Aberta &aberta)
{
    const RowSet rows = c.select(
        QStringLiteral("SELECT CD_INTERDICOES, DT_INICIO, OBSERVACOES FROM INT_INTERDICOES WHERE CD_INTERDICOES = ?"),
        {codigo});
    if (rows.isEmpty())
        return false;
    aberta.codigo = rows.value(0, 0).toInt();
    aberta.inicio = rows.value(0, 1).toDateTime();
    aberta.observacoes = rows.value(0, 2).toString();
    return true;
}

} // namespace

EndInterdiction::EndInterdiction(Connection &connection)
    : m_c(connection)
{ }

std::optional<Recusa> EndInterdiction::loadSector(int setor, Aberta &aberta, const QDateTime &agora)
{
    // The sector checks run in order: unknown sector, inactive sector, then not interdicted. Only
    // "T" in FL_ATIVO counts as active, so any other value is refused.
    const RowSet setores = m_c.select(QStringLiteral("SELECT FL_ATIVO FROM SETORES WHERE CODIGO = ?"), {setor});
    if (setores.isEmpty())
        return Recusa::warning(QStringLiteral("Setor não localizado, verifique!"), Recusa::Campo::Setor);
    if (setores.value(0, 0).toString() != u"T")
        return Recusa::warning(QStringLiteral("Este setor encontra-se desativado, verifique!"), Recusa::Campo::Setor);
    BedStatus status(m_c);
    // The key is looked up only when the sector is interdicted at the moment. Both failures give
    // the same message.
    if (!status.ItemInterditadoNaData(TTipoMovimento::Setor, orNow(agora), setor, -1)
        || !lerAberta(m_c, status.GetCodigoItemInterditado(TTipoMovimento::Setor, setor, -1), aberta))
        return Recusa::warning(QStringLiteral("Este setor não está interditado, verifique!"), Recusa::Campo::Setor);
    return std::nullopt;
}

std::optional<Recusa> EndInterdiction::load(char tipo, int valor1, int valor2, Aberta &aberta)
{
    // Any tipo other than 'L' is read as a room, and its valor2 is replaced by -1.
    const TTipoMovimento kind = tipo == 'L' ? TTipoMovimento::Leito : TTipoMovimento::Quarto;
    const int codigo = BedStatus(m_c).GetCodigoItemInterditado(kind, valor1, tipo == 'L' ? valor2 : -1);
    // A key of 0 or less and a key with no row both give the refusal. The refusal points at the
    // room field even for a bed.
    if (codigo > 0 && lerAberta(m_c, codigo, aberta))
        return std::nullopt;
    return Recusa::warning(tipo == 'L' ? QStringLiteral("Este leito não está interditado, verifique!")
                                       : QStringLiteral("Este quarto não está interditado, verifique!"),
                           Recusa::Campo::Quarto);
}

std::optional<Recusa> EndInterdiction::validate(const Pedido &p, const QDateTime &agoraDado)
{
    using Campo = Recusa::Campo;
    if (!p.fim.isValid())
        return Recusa::warning(QStringLiteral("A data informada é inválida, verifique!"), Campo::Data);
    // An end equal to the start is refused: the end must come strictly after the start.
    if (p.fim <= p.inicio)
        return Recusa::warning(QStringLiteral("A data de encerramento da interdição deve ser maior que a data de "
                                              "inicio da interdição, verifique!"),
                               Campo::Data);
    const QDateTime agora = orNow(agoraDado);
    BedStatus status(m_c);
    // For a bed or a room, valor1 is the room, so the room's sector is read. A sector request
    // skips this query.
    const int setorDoQuarto = p.tipo == 'S'
        ? 0
        : m_c.scalar(QStringLiteral("SELECT CD_SETOR FROM INT_QUARTO WHERE CD_QUARTO = ?"), {p.valor1}).toInt();
    // The parent checks use the clock's time, not p.fim. The room is checked before its sector, so
    // a bed whose room and sector are both interdicted gets the room message.
    if (p.tipo == 'L') {
        if (status.ItemInterditadoNaData(TTipoMovimento::Quarto, agora, p.valor1, -1))
            return Recusa::warning(QStringLiteral("É impossível encerrar a interdição deste leito, pois seu quarto "
                                                  "encontra-se interditado.\r\nDeve-se primeiro encerrar a interdição "
                                                  "do quarto para prosseguir, verifique!"),
                                   Campo::Quarto);
        if (status.ItemInterditadoNaData(TTipoMovimento::Setor, agora, setorDoQuarto, -1))
            return Recusa::warning(QStringLiteral("É impossível encerrar a interdição deste leito, pois o setor "
                                                  "pertencente ao quarto encontra-se interditado.\r\nDeve-se primeiro "
                                                  "encerrar a interdição do setor para prosseguir, verifique!"),
                                   Campo::Quarto);
    } else if (p.tipo == 'Q') {
        // A room checks only its sector. A sector has nothing above it to check.
        if (status.ItemInterditadoNaData(TTipoMovimento::Setor, agora, setorDoQuarto, -1))
            return Recusa::warning(QStringLiteral("É impossível encerrar a interdição deste quarto, pois o setor "
                                                  "pertencente encontra-se interditado.\r\nDeve-se primeiro encerrar "
                                                  "a interdição do setor para prosseguir, verifique!"),
                                   Campo::Quarto);
    }
    return std::nullopt;
}

void EndInterdiction::confirm(const Pedido &p)
{
    // validate is called without a time here, so the parent checks use the current clock.
    if (const auto recusa = validate(p))
        throw OperacaoRecusada(*recusa);
    // Each attempt opens its own Transaction and InterdictionItems. A retry therefore starts from
    // nothing already done.
    retryOnLockConflict(m_c, [&] {
        Transaction transaction(m_c);
        InterdictionItems itens(m_c);
        // Ends the room's beds first when asked, then the room's own rows. Only the room's count
        // is returned, and the bed counts are dropped.
        const auto quarto = [&](int cdQuarto, bool comLeitos) {
            if (comLeitos)
                for (int leito : itens.bedsOfRoom(cdQuarto))
                    itens.endOpenRows('L', cdQuarto, leito, p.fim);
            return itens.endOpenRows('Q', cdQuarto, -1, p.fim);
        };
        // Only the requested item's own rows count. Ending a sector with children whose sector row
        // was already closed gives 0, even if rooms or beds were ended on the way.
        int encerradas = 0;
        if (p.tipo == 'L') {
            encerradas = itens.endOpenRows('L', p.valor1, p.valor2, p.fim);
        } else if (p.tipo == 'Q') {
            encerradas = quarto(p.valor1, p.encerrarFilhos);
        } else {
            if (p.encerrarFilhos)
                for (int cdQuarto : itens.roomsOfSector(p.valor1))
                    quarto(cdQuarto, true);
            encerradas = itens.endOpenRows('S', p.valor1, -1, p.fim);
        }
        // Another workstation ended it meanwhile: nothing of this request
        // was done, and saying so is the truth.
        if (encerradas == 0)
            throw OperacaoRecusada(Recusa::warning(MensagemFalha, Recusa::Campo::Nenhum));
        transaction.commit();
    });
}

} // namespace corvalis
