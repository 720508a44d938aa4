/*
 * Checks and writes the start of a bed ('L'), room ('Q') or sector ('S') interdiction. validate
 * answers the first refusal for the request's type at its start moment, from the bed status and
 * the counts of occupied beds. confirm runs validate once before any write, then inside a
 * transaction handed to retryOnLockConflict locks the beds the request covers and runs validate
 * again. Only then does it write the main row, after which cascade adds the rows of the rooms and
 * beds beneath. Every row takes its log id from the same SystemLog.
 */
#include "StartInterdiction.h"

#include "InterdictionItems.h"
#include "StayRecord.h"
#include "db/LockRetry.h"
#include "services/BedStatus.h"
#include "services/OperacaoRecusada.h"
#include "services/SystemLog.h"

namespace corvalis {

const QString StartInterdiction::PerguntaQuarto
    = QStringLiteral("A interdição do quarto, interditará os leitos automaticamente, deseja continuar?");
const QString StartInterdiction::PerguntaSetor = QStringLiteral(
    "A interdição do setor, interditará os quartos e leitos pertencentes ao setor automaticamente, deseja continuar?");
const QString StartInterdiction::PerguntaCancelar = QStringLiteral("Tem certeza que deseja cancelar a interdição?");

StartInterdiction::StartInterdiction(Connection &connection, int userCode)
    : m_c(connection)
    , m_userCode(userCode)
{ }

// Only a room or a sector asks before saving; 'L', 0 and any other letter get an empty string.
QString StartInterdiction::question(char tipo)
{
    if (tipo == 'Q')
        return PerguntaQuarto;
    if (tipo == 'S')
        return PerguntaSetor;
    return {};
}

// Writes nothing and stops at the first refusal in each branch, so a room that is both interdicted
// and has occupied beds reports only the interdiction. Each refusal names the field the screen
// should focus.
std::optional<Recusa> StartInterdiction::validate(const Pedido &p)
{
    using Campo = Recusa::Campo;
    BedStatus status(m_c);
    InterdictionItems itens(m_c);
    switch (p.tipo) {
    case 'L': {
        // An empty choice would otherwise be answered as an inactive bed.
        if (p.valor1 <= 0 || p.valor2 <= 0)
            return Recusa::warning(QStringLiteral("Escolha o quarto e o leito a interditar, verifique!"),
                                   Campo::Quarto);
        // The bed's status is read at the requested start moment, so a bed occupied now but free
        // at that moment is accepted; only Livre falls through to success.
        switch (status.GetStatusLeito(p.valor1, p.valor2, p.inicio)) {
        case TStatusLeito::Ocupado:
            return Recusa::warning(
                QStringLiteral("O leito escolhido encontra-se ocupado, impossível interditá-lo, verifique!"),
                Campo::Leito);
        case TStatusLeito::Interditado:
            return Recusa::warning(QStringLiteral("O leito escolhido encontra-se interditado, impossível "
                                                  "interditá-lo novamente, verifique!"),
                                   Campo::Leito);
        case TStatusLeito::Inativo:
            return Recusa::warning(
                QStringLiteral("O leito escolhido encontra-se inativo, impossível interditá-lo, verifique!"),
                Campo::Leito);
        case TStatusLeito::Livre:
            break;
        }
        return std::nullopt;
    }
    case 'Q':
        if (p.valor1 <= 0)
            return Recusa::warning(QStringLiteral("Escolha o quarto a interditar, verifique!"), Campo::Quarto);
        if (status.ItemInterditadoNaData(TTipoMovimento::Quarto, p.inicio, p.valor1, -1))
            return Recusa::warning(
                QStringLiteral("O quarto escolhido encontra-se interditado, impossível continuar, verifique!"),
                Campo::Quarto);
        // Any occupied bed in the room refuses it: with one of four beds occupied the count is 1
        // and the room is rejected.
        if (itens.occupiedInRoom(p.valor1, p.inicio) > 0)
            return Recusa::warning(
                QStringLiteral("O quarto escolhido possui leitos ocupados, impossível continuar, verifique!"),
                Campo::Quarto);
        return std::nullopt;
    case 'S':
        if (p.valor1 <= 0)
            return Recusa::warning(QStringLiteral("Escolha o setor a interditar, verifique!"), Campo::Setor);
        if (status.ItemInterditadoNaData(TTipoMovimento::Setor, p.inicio, p.valor1, -1))
            return Recusa::warning(
                QStringLiteral("O setor escolhido encontra-se interditado, impossível continuar, verifique!"),
                Campo::Setor);
        // The sector is refused if any bed in any of its rooms is occupied at the start moment.
        if (itens.occupiedInSector(p.valor1, p.inicio) > 0)
            return Recusa::warning(
                QStringLiteral("O setor escolhido possui leitos ocupados, impossível continuar, verifique!"),
                Campo::Setor);
        return std::nullopt;
    default:
        // A request with tipo 0 (nothing chosen) or any other letter lands here, naming no field.
        return Recusa::warning(QStringLiteral("Escolha o tipo de interdição, verifique!"), Campo::Nenhum);
    }
}

// This first check refuses early, before any lock is taken or a transaction opened.
int StartInterdiction::confirm(const Pedido &p)
{
    if (const auto recusa = validate(p))
        throw OperacaoRecusada(*recusa);
    // The lambda's result, the main row's key, is what confirm returns.
    return retryOnLockConflict(m_c, [&] {
        Transaction transaction(m_c);
        InterdictionItems itens(m_c);
        // Locks the covered beds before the second check, so no other workstation can admit into
        // them between that check and the writes. The final else is reached only by 'S', since
        // validate refuses every other letter.
        if (p.tipo == 'L')
            StayRecord::lockBed(m_c, p.valor1, p.valor2);
        else if (p.tipo == 'Q')
            itens.lockBedsOfRoom(p.valor1);
        else
            itens.lockBedsOfSector(p.valor1);
        // Another workstation may have admitted or interdicted meanwhile.
        if (const auto recusa = validate(p))
            throw OperacaoRecusada(*recusa);
        SystemLog log(m_c, m_userCode);
        // The main row is written first; for a bed, cascade adds nothing more.
        const int codigo = itens.insertRow(p.tipo, p.valor1, p.valor2, p.observacoes, p.inicio, log.GetLogId());
        cascade(p, log.GetLogId());
        // Commit comes only after cascade, so the main row and every row beneath it are committed
        // together.
        transaction.commit();
        return codigo;
    });
}

// For a room, each of its beds gets a row; the room's own row is the main one, so none is added
// for it. For a sector, each room gets rows for its beds and then a 'Q' row of its own, while the
// sector's row is the main one.
void StartInterdiction::cascade(const Pedido &p, int log)
{
    InterdictionItems itens(m_c);
    const auto quarto = [&](int cdQuarto, bool comLinhaDoQuarto) {
        for (int leito : itens.bedsOfRoom(cdQuarto)) {
            // An item's open row is ended at the new start before its new row is inserted, so each
            // bed or room under the interdiction carries exactly one row from that moment on.
            itens.endOpenRows('L', cdQuarto, leito, p.inicio);
            itens.insertRow('L', cdQuarto, leito, p.observacoes, p.inicio, log);
        }
        if (comLinhaDoQuarto) {
            itens.endOpenRows('Q', cdQuarto, -1, p.inicio);
            itens.insertRow('Q', cdQuarto, -1, p.observacoes, p.inicio, log);
        }
    };
    if (p.tipo == 'Q')
        quarto(p.valor1, false);
    else if (p.tipo == 'S')
        for (int cdQuarto : itens.roomsOfSector(p.valor1))
            quarto(cdQuarto, true);
}

} // namespace corvalis
