/*
 * Cancels an admission that is still open by closing it, not deleting it. load applies the same
 * first refusals as validate, which adds consumption, fees and the open-state check. confirm
 * validates, then in a lock-retry transaction locks and revalidates, writes a discharge row of
 * type 12, marks the admission 'C' and sets its discharge date. It then rewrites the stay, follows
 * the SUS ledger and records an HL7 event. After the commit it synchronizes the SUS export when
 * the ledger asked for a removal.
 */
#include "CancelOpenAdmission.h"

#include "AdmissionDetails.h"
#include "AdmissionMovements.h"
#include "DischargePatient.h"
#include "Hl7Outbox.h"
#include "StayRecord.h"
#include "SusAccountRefusal.h"
#include "SusExportLedger.h"
#include "SusExportOperations.h"
#include "db/LockRetry.h"
#include "db/TFrmConecta.h"
#include "services/BillingServices.h"
#include "services/DateTimeText.h"
#include "services/OperacaoRecusada.h"
#include "services/SystemLog.h"

namespace corvalis {

const QString CancelOpenAdmission::Pergunta = QStringLiteral("Tem certeza que deseja cancelar este internamento?");
const QString CancelOpenAdmission::MensagemSucesso = QStringLiteral("Cancelamento concluído com sucesso!");
const QString CancelOpenAdmission::PerguntaAbandonar = QStringLiteral("Deseja abandonar as alterações?");

namespace {

const QString ComMovimento = QStringLiteral("Internamento com movimento!");

Recusa naoEncontrada()
{
    return Recusa::warning(QStringLiteral("Internação não encontrada !"), Recusa::Campo::Internacao);
}

// Billed refusals are information boxes with their own title, not plain warnings.
Recusa faturado()
{
    return Recusa::information(
        QStringLiteral("Este atendimento encontra-se FATURADO, portanto não pode ser excluído, verifique!"),
        Recusa::Campo::Internacao, QStringLiteral("Atendimento já faturado!"));
}

Recusa contaEmFaturamento()
{
    return Recusa::information(QStringLiteral("A conta SUS deste atendimento já foi assumida pelo faturamento, "
                                              "portanto não pode ser excluído, verifique!"),
                               Recusa::Campo::Internacao, QStringLiteral("Atendimento já faturado!"));
}

} // namespace

CancelOpenAdmission::CancelOpenAdmission(TFrmConecta &conecta, int userCode)
    : m_conecta(conecta)
    , m_c(conecta.SQLCnPrincipal())
    , m_userCode(userCode)
{ }

// A code of zero or less is accepted silently so the field can be left empty; validate refuses it
// instead.
std::optional<Recusa> CancelOpenAdmission::load(int internacao)
{
    if (internacao <= 0)
        return std::nullopt;
    if (!AdmissionDetails::read(m_c, internacao).encontrada)
        return naoEncontrada();
    if (!BillingServices(m_c).gloPossoAlterarAtendimento(internacao, QStringLiteral("I")))
        return faturado();
    return susAccountRefusal(m_conecta, internacao, contaEmFaturamento());
}

std::optional<Recusa> CancelOpenAdmission::validate(int internacao)
{
    if (internacao <= 0)
        return Recusa::warning(QStringLiteral("Informe o código da internação"), Recusa::Campo::Internacao);
    const AdmissionDetails d = AdmissionDetails::read(m_c, internacao);
    if (!d.encontrada)
        return naoEncontrada();
    BillingServices billing(m_c);
    if (!billing.gloPossoAlterarAtendimento(internacao, QStringLiteral("I")))
        return faturado();
    if (const auto recusa = susAccountRefusal(m_conecta, internacao, contaEmFaturamento()))
        return recusa;
    // Any recorded consumption or fee means the admission has movement; both refusals share the
    // same title.
    if (billing.IntExisteConsumoInternamento(internacao))
        return Recusa::information(QStringLiteral("Existe consumo de material e medicamento para este internamento."
                                                  "\r\n\r\nNão pode ser cancelado!\r\n\r\nVerifique!"),
                                   Recusa::Campo::Internacao, ComMovimento);
    if (billing.IntExisteTaxaInternamento(internacao))
        return Recusa::information(
            QStringLiteral("Existem taxas para este internamento.\r\n\r\nNão pode ser cancelado!\r\n\r\nVerifique!"),
            Recusa::Campo::Internacao, ComMovimento);
    // Only an admission still open can be cancelled: a discharged one has its
    // discharge, a cancelled one its cancellation.
    if (d.tpInternamento != u"I" || d.dtAlta.isValid())
        return Recusa::warning(QStringLiteral("Esta internação já foi concluída!"), Recusa::Campo::Internacao);
    return std::nullopt;
}

// Validates before the transaction, and again under the admission lock, because another desk may
// have added movement or closed the admission meanwhile.
int CancelOpenAdmission::confirm(int internacao, const QDateTime &momentoDado)
{
    if (const auto recusa = validate(internacao))
        throw OperacaoRecusada(*recusa);
    const QDateTime agora = QDateTime::currentDateTime();
    // The default, invalid moment means the current time.
    const QDateTime momento = momentoDado.isValid() ? momentoDado : agora;
    bool removeConta = false;
    // removeConta is set inside the retried lambda, so each retry overwrites it, and only the
    // committed attempt's value is used afterwards.
    const int cdAlta = retryOnLockConflict(m_c, [&] {
        Transaction transaction(m_c);
        AdmissionDetails::lock(m_c, internacao);
        if (const auto recusa = validate(internacao))
            throw OperacaoRecusada(*recusa);
        const AdmissionDetails d = AdmissionDetails::read(m_c, internacao);
        // Not before what already happened to the admission (a return, a
        // transfer written by a workstation whose clock is ahead): it would
        // end before them.
        const QDateTime ultima = DischargePatient::latestMovement(m_c, internacao);
        // Only a movement later than the cancel moment, taken through toMinute, refuses it.
        if (ultima.isValid() && AdmissionMovements::toMinute(momento) < ultima)
            throw OperacaoRecusada(Recusa::warning(
                QStringLiteral("Esta internação possui movimentação em %1, posterior ao cancelamento, verifique!")
                    .arg(DateTimeText::formatDateTime(ultima)),
                Recusa::Campo::Internacao));
        // The discharge row keeps seconds but drops milliseconds: 10:15:42.730 is written as
        // 10:15:42.
        const QDateTime segundos
            = QDateTime(momento.date(), QTime(momento.time().hour(), momento.time().minute(), momento.time().second()));
        // The admission's date is kept to the minute; within the admission's
        // first minute that would fall before its start.
        const QDateTime fim = qMax(AdmissionMovements::toMinute(momento), d.dtInternacao);
        // The same log entry goes on the discharge row and to the SUS ledger follow-up below.
        const int log = SystemLog(m_c, m_userCode).GetLogId();
        // The generated CD_ALTA returned here is what confirm answers.
        const int codigo
            = m_c.scalar(QStringLiteral("INSERT INTO INT_ALTAS (CD_ALTA, TIPO_ALTA, CD_INTERNAMENTO, CD_TIPO_ALTA, "
                                        "DT_ALTA, CD_LOG, TP_INTERNAMENTO) VALUES (NEXT VALUE FOR GEN_INT_ALTAS_ID, "
                                        "'A', ?, 12, ?, ?, 'C') RETURNING CD_ALTA"),
                         {internacao, segundos, log})
                  .toInt();
        // Kind 'C' together with the discharge date is what makes validate refuse a second cancel,
        // since it requires kind 'I' and no discharge date.
        m_c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET TP_INTERNAMENTO = 'C' WHERE CD_INTERNAMENTO = ?"),
                    {internacao});
        m_c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET DT_ALTA = ? WHERE CD_INTERNAMENTO = ?"),
                    {fim, internacao});
        // Leaving the bed frees it; nothing can overlap.
        StayRecord(m_c).rewrite(internacao);
        // The ledger decides inside the transaction whether the SUS account must go; the removal
        // itself runs only after the commit.
        removeConta = SusExportLedger(m_c).follow(internacao, log) == SusExportLedger::Pendencia::Remover;
        Hl7Outbox(m_c, m_userCode).record(Hl7Event::CancelAdmit, internacao, fim);
        transaction.commit();
        return codigo;
    });
    // A removal the SUS database does not take now stays owed.
    if (removeConta)
        SusExportOperations(m_conecta).synchronize(internacao);
    return cdAlta;
}
} // namespace corvalis
