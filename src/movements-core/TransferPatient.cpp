/*
 * Runs a patient transfer without its screen. load checks that a typed code names an admission.
 * validate runs the confirm checks in order against one moment, and confirm validates and then
 * calls TransfereInternacao at that same moment. load and validate give refusals back as Recusa
 * values, and confirm throws them as OperacaoRecusada. confirm also turns an AdmissionRefused
 * raised inside the transfer into the matching screen refusal.
 */
#include "TransferPatient.h"

#include "AdmissionDetails.h"
#include "AdmissionMovements.h"
#include "AdmissionRefused.h"
#include "AdmissionStatus.h"
#include "ConfiguracaoIncompleta.h"
#include "db/Connection.h"
#include "services/BedStatus.h"
#include "services/OperacaoRecusada.h"

namespace corvalis {

const QString TransferPatient::MensagemSucesso = QStringLiteral("Transferência concluída");
const QString TransferPatient::PerguntaCancelar = QStringLiteral("Confirma o cancelamento da alteração ?");

namespace {

// Used when the admission's status is no longer the open one. It is also used when the transfer
// itself refuses on a field other than the room or the sector.
Recusa jaTeveAlta()
{
    return Recusa::warning(QStringLiteral("Esta internação já recebeu alta, não deve ser alterada"),
                           Recusa::Campo::Internacao);
}

// Names the bed's status in the message. For example, Interditado gives "Este leito encontra-se
// INTERDITADO, escolha outro", pointed at the room field.
Recusa leitoOcupado(TStatusLeito status)
{
    return Recusa::warning(
        QStringLiteral("Este leito encontra-se %1, escolha outro").arg(TransferPatient::bedStatusName(status)),
        Recusa::Campo::Quarto);
}

} // namespace

TransferPatient::TransferPatient(Connection &connection, int userCode)
    : m_c(connection)
    , m_userCode(userCode)
{ }

// The callers in this file never pass Livre, so the empty name is not shown to the clerk.
QString TransferPatient::bedStatusName(TStatusLeito status)
{
    switch (status) {
    case TStatusLeito::Ocupado:
        return QStringLiteral("OCUPADO");
    case TStatusLeito::Interditado:
        return QStringLiteral("INTERDITADO");
    case TStatusLeito::Inativo:
        return QStringLiteral("INATIVO");
    case TStatusLeito::Livre:
        break;
    }
    return {};
}

std::optional<Recusa> TransferPatient::load(int internacao)
{
    // A code below 1 counts as no entry yet and is refused for nothing.
    if (internacao < 1)
        return std::nullopt;
    if (!AdmissionDetails::read(m_c, internacao).encontrada)
        return Recusa::warning(QStringLiteral("Internação não encontrada !"), Recusa::Campo::Internacao);
    return std::nullopt;
}

std::optional<Recusa> TransferPatient::validate(const PedidoTransferencia &p, const QDateTime &momento)
{
    using Campo = Recusa::Campo;
    if (p.internacao <= 0)
        return Recusa::warning(QStringLiteral("Informe o código da internação"), Campo::Internacao);
    AdmissionStatus status(m_c);
    if (status.GetStatusInternacao(p.internacao) == TStatusInternacao::Outra)
        return jaTeveAlta();
    // Missing configuration is refused before the current configuration or the bed is read.
    if (auto falta = incompleteConfiguration(p.convenio, p.especialidade, p.medico, p.setor, p.quarto, p.leito))
        return falta;
    const TConfiguracaoAtualInternacao atual = status.GetConfiguracaoAtualInternacao(p.internacao);
    // Staying in the same bed, which this admission occupies, needs no look
    // at the bed.
    if (p.quarto != atual.CD_QUARTO || p.leito != atual.LEITO) {
        const TStatusLeito leito = BedStatus(m_c).GetStatusLeito(p.quarto, p.leito, momento);
        if (leito != TStatusLeito::Livre)
            return leitoOcupado(leito);
    }
    // The last check is that the room must belong to the chosen sector; its answer, refusal or
    // none, is the result.
    return roomOfAnotherSector(m_c, p.quarto, p.setor);
}

QDateTime TransferPatient::confirm(const PedidoTransferencia &p, const QDateTime &dado)
{
    // Checked and written at one moment: the movements are dated when the
    // bed was found free.
    const QDateTime momento = AdmissionMovements::toMinute(dado.isValid() ? dado : QDateTime::currentDateTime());
    // A failed check throws here, before anything is written.
    if (const auto recusa = validate(p, momento))
        throw OperacaoRecusada(*recusa);
    try {
        AdmissionMovements(m_c, m_userCode)
            .TransfereInternacao(p.internacao,
                                 {.insurer = p.convenio,
                                  .specialty = p.especialidade,
                                  .physician = p.medico,
                                  .sector = p.setor,
                                  .room = p.quarto,
                                  .bed = p.leito},
                                 momento);
    } catch (const AdmissionRefused &refused) {
        // A sector refusal from the transfer is reported as the same refusal the last check of
        // validate gives.
        if (refused.field() == AdmissionRefused::Field::Sector)
            throw OperacaoRecusada(*roomOfAnotherSector(m_c, p.quarto, p.setor));
        if (refused.field() != AdmissionRefused::Field::Room)
            throw OperacaoRecusada(jaTeveAlta());
        // Taken by another workstation since the check, or by a stay that
        // begins later: name what the bed is now.
        const TStatusLeito agora = BedStatus(m_c).GetStatusLeito(p.quarto, p.leito, momento);
        // If the bed reads free again, it is still named OCUPADO, since the transfer refused the
        // room.
        throw OperacaoRecusada(leitoOcupado(agora == TStatusLeito::Livre ? TStatusLeito::Ocupado : agora));
    }
    // The result is the moment truncated to the minute, which the new movements carry.
    return momento;
}

} // namespace corvalis
