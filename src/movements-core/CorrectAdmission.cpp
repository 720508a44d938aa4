/*
 * Corrects an admission's current insurer, specialty, physician, sector, room and bed in place.
 * load runs when the admission field is left and refuses unknown or billed admissions. validate
 * returns the first refusal of the screen's checks. confirm runs validate once before any
 * transaction, then again after locking the admission, then calls EditaInternacao and the SUS
 * ledger before committing. Refusals inside the transaction are thrown as OperacaoRecusada, so the
 * commit is never reached.
 */
#include "CorrectAdmission.h"

#include "AdmissionDetails.h"
#include "AdmissionMovements.h"
#include "AdmissionRefused.h"
#include "AdmissionStatus.h"
#include "ConfiguracaoIncompleta.h"
#include "SusExportLedger.h"
#include "TransferPatient.h"
#include "db/LockRetry.h"
#include "services/BedStatus.h"
#include "services/BillingServices.h"
#include "services/ConfigStore.h"
#include "services/DateTimeText.h"
#include "services/OperacaoRecusada.h"
#include "services/SystemSettings.h"

namespace corvalis {

const QString CorrectAdmission::MensagemSucesso = QStringLiteral("Alteração concluída!");
const QString CorrectAdmission::PerguntaCancelar = QStringLiteral("Confirma o cancelamento da alteração?");

namespace {

// The message carries the display name of the bed's status and focuses the room field.
Recusa leitoOcupado(TStatusLeito status)
{
    return Recusa::warning(
        QStringLiteral("Este leito encontra-se %1, escolha outro").arg(TransferPatient::bedStatusName(status)),
        Recusa::Campo::Quarto);
}

// When the current room-and-bed row took effect.
QDateTime desdeQuando(Connection &c, const AdmissionDetails &d)
{
    // The date is read from the movement row that d.idQuartoLeito points at. When no valid date
    // comes back, the admission's start is used instead.
    const QDateTime desde
        = c.scalar(QStringLiteral("SELECT DT_MOVIMENTO FROM INT_INTERNAMENTOS_MOV WHERE ID = ?"), {d.idQuartoLeito})
              .toDateTime();
    return desde.isValid() ? desde : d.dtInternacao;
}

} // namespace

CorrectAdmission::CorrectAdmission(Connection &connection, int userCode)
    : m_c(connection)
    , m_userCode(userCode)
{ }

std::optional<Recusa> CorrectAdmission::load(int internacao)
{
    // An empty admission code stays silent.
    if (internacao <= 0)
        return std::nullopt;
    if (!AdmissionDetails::read(m_c, internacao).encontrada)
        return Recusa::warning(QStringLiteral("Internação não encontrada !"), Recusa::Campo::Internacao);
    // Only an admission that exists reaches the billing check. One that may no longer be changed
    // is refused as information, with its own title.
    if (!BillingServices(m_c).gloPossoAlterarAtendimento(internacao, QStringLiteral("I")))
        return Recusa::information(
            QStringLiteral("Este atendimento encontra-se FATURADO, portanto não pode ser alterado, verifique!"),
            Recusa::Campo::Internacao, QStringLiteral("Atendimento já faturado!"));
    return std::nullopt;
}

std::optional<Recusa> CorrectAdmission::validate(const PedidoCorrecao &p)
{
    using Campo = Recusa::Campo;
    if (p.internacao <= 0)
        return Recusa::warning(QStringLiteral("Informe o código da internação"), Campo::Internacao);
    AdmissionStatus status(m_c);
    // Discharge blocks the correction only while the ChangeAdmissionAfterDischarge flag is off.
    if (!ConfigStore(m_c).flag(SystemSettings::ChangeAdmissionAfterDischarge)
        && status.GetStatusInternacao(p.internacao) == TStatusInternacao::Outra)
        return Recusa::warning(QStringLiteral("Esta internação já recebeu alta, não deve ser alterada"),
                               Campo::Internacao);
    // Missing fields are reported before the date and bed checks, so a zero room or bed never
    // reaches BedStatus.
    if (auto falta = incompleteConfiguration(p.convenio, p.especialidade, p.medico, p.setor, p.quarto, p.leito))
        return falta;
    // The new bed is looked at the admission's start: a start that cannot be
    // read is refused first, with the date's own message.
    if (!p.momento.dateRead())
        return Recusa::warning(QStringLiteral("A data do internamento é invalida"), Campo::Nenhum);
    if (!p.momento.timeRead())
        return Recusa::warning(QStringLiteral("A hora do internamento é inválida"), Campo::Hora);
    const TConfiguracaoAtualInternacao atual = status.GetConfiguracaoAtualInternacao(p.internacao);
    // The bed checks run only when the room or bed differs from the current pair. Keeping the
    // admission's own pair skips them.
    if (p.quarto != atual.CD_QUARTO || p.leito != atual.LEITO) {
        const QDateTime inicio = p.momento.value();
        BedStatus leitos(m_c);
        // Existence is checked at the typed start, but occupancy is checked at the moment the
        // current room-and-bed row began.
        if (!leitos.ExisteQuartoLeito(p.quarto, p.leito, inicio))
            return Recusa::warning(
                QStringLiteral("Quarto e leito não encontrados para a data informada na alteração, verifique!"),
                Campo::Quarto);
        const QDateTime desde = desdeQuando(m_c, AdmissionDetails::read(m_c, p.internacao));
        // For example, take a patient admitted on the 1st who moved to the current bed on the 5th.
        // The new bed's status is read on the 5th, because from then on the corrected row places
        // the patient in it.
        const TStatusLeito leito = leitos.GetStatusLeito(p.quarto, p.leito, desde);
        if (leito != TStatusLeito::Livre)
            return leitoOcupado(leito);
    }
    // Answers nullopt unless the room belongs to another sector.
    return roomOfAnotherSector(m_c, p.quarto, p.setor);
}

void CorrectAdmission::confirm(const PedidoCorrecao &p)
{
    // This first pass refuses before any lock is taken or any transaction is opened.
    if (const auto recusa = validate(p))
        throw OperacaoRecusada(*recusa);
    retryOnLockConflict(m_c, [&] {
        Transaction transaction(m_c);
        // The checks are repeated after the lock, so the answer rests on the admission as locked
        // rather than as first read.
        AdmissionDetails::lock(m_c, p.internacao);
        if (const auto recusa = validate(p))
            throw OperacaoRecusada(*recusa);
        try {
            AdmissionMovements(m_c, m_userCode)
                .EditaInternacao(p.internacao,
                                 {.insurer = p.convenio,
                                  .specialty = p.especialidade,
                                  .physician = p.medico,
                                  .sector = p.setor,
                                  .room = p.quarto,
                                  .bed = p.leito});
        } catch (const AdmissionRefused &refused) {
            // A sector refusal from EditaInternacao is turned into the same message that validate
            // gives. Any other refusal is reported as the bed being taken.
            if (refused.field() == AdmissionRefused::Field::Sector)
                throw OperacaoRecusada(*roomOfAnotherSector(m_c, p.quarto, p.setor));
            const QDateTime desde = desdeQuando(m_c, AdmissionDetails::read(m_c, p.internacao));
            const TStatusLeito agora = BedStatus(m_c).GetStatusLeito(p.quarto, p.leito, desde);
            // EditaInternacao has already refused the bed, so a bed read here as Livre is still
            // reported with the Ocupado message.
            throw OperacaoRecusada(leitoOcupado(agora == TStatusLeito::Livre ? TStatusLeito::Ocupado : agora));
        }
        // A discharged admission's SUS account follows a new insurer or
        // physician.
        SusExportLedger(m_c).follow(p.internacao);
        // The commit comes after the ledger update, so a throw from either write leaves the
        // correction uncommitted.
        transaction.commit();
        return 0;
    });
}

} // namespace corvalis
