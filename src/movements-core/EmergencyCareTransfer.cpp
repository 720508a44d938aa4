/*
 * Moves an admission to the emergency-care unit. load reads the admission for the screen, and
 * validate runs check against a fresh, unlocked read. confirm runs validate, then repeats check
 * under the admission's lock in a transaction that retryOnLockConflict may re-run. Inside it,
 * confirm writes the type-12 discharge, marks the admission 'P', rewrites its stay, inserts the
 * attendance, links it to the discharge, re-charges the stock movements and records the SUS ledger
 * and HL7 events. After the commit, and only when the ledger asked for a removal, it synchronizes
 * the SUS export through m_conecta.
 */
#include "EmergencyCareTransfer.h"

#include "AdmissionMovements.h"
#include "DischargeScreenQueries.h"
#include "Hl7Outbox.h"
#include "StayRecord.h"
#include "SusExportLedger.h"
#include "SusExportOperations.h"
#include "db/Connection.h"
#include "db/LockRetry.h"
#include "db/TFrmConecta.h"
#include "services/BillingServices.h"
#include "services/DateTimeText.h"
#include "services/OperacaoRecusada.h"
#include "services/SystemLog.h"

namespace corvalis {

const QString EmergencyCareTransfer::SuccessMessage = QStringLiteral("Transferência concluída com sucesso!");
const QString EmergencyCareTransfer::CancelQuestion = QStringLiteral("Deseja abandonar as alterações?");
const QString EmergencyCareTransfer::DischargedQuestion
    = QStringLiteral("Este internamento encontra-se encerrado, deseja continuar assim mesmo?");
const QString EmergencyCareTransfer::DischargedTitle = QStringLiteral("Internamento com alta!");

namespace {

// Shared by load and check, so both the screen's load and the write report a missing admission
// with the same text and field.
Recusa notFound()
{
    return Recusa::information(QStringLiteral("Internação não localizada, verifique!"), Recusa::Campo::Internacao);
}

// Used whenever gloPossoAlterarAtendimento refuses changes to the admission as kind "I", both on
// load and in check.
Recusa billed()
{
    return Recusa::information(
        QStringLiteral("Este atendimento encontra-se FATURADO, portanto não pode ser retornado, verifique!"),
        Recusa::Campo::Internacao, QStringLiteral("Atendimento já faturado!"));
}

// The latest return of an open admission: a transfer before it would leave
// the return after the discharge that closes the admission.
QDateTime latestReturn(Connection &c, int admission)
{
    // Only returns (TIPO_ALTA 'R') count. An admission without any gives no date, and check treats
    // an invalid result as "no return" and skips that rule.
    return c
        .scalar(QStringLiteral("SELECT MAX(DT_ALTA) FROM INT_ALTAS WHERE CD_INTERNAMENTO = ? AND TIPO_ALTA = 'R'"),
                {admission})
        .toDateTime();
}

} // namespace

// m_c is the main connection taken from the form; m_conecta is kept only for the SUS export
// synchronization run after the commit.
EmergencyCareTransfer::EmergencyCareTransfer(TFrmConecta &conecta, int userCode)
    : m_conecta(conecta)
    , m_c(conecta.SQLCnPrincipal())
    , m_userCode(userCode)
{ }

// For example, type 5 answers true and confirm charges the configured billing physician. Type 2,
// or 0 when none is chosen, answers false and the admission's physician is used.
bool EmergencyCareTransfer::billingPhysician(int attendanceType)
{
    switch (attendanceType) {
    case 1:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 99:
        return true;
    default:
        return false;
    }
}

// A non-positive code returns an empty result with no refusal and no question, so the screen shows
// and asks nothing.
EmergencyTransferLoad EmergencyCareTransfer::load(int admission)
{
    EmergencyTransferLoad result;
    if (admission <= 0)
        return result;
    result.details = AdmissionDetails::read(m_c, admission);
    if (!result.details.encontrada)
        result.refusal = notFound();
    else
        result.askDischarged = result.details.dtAlta.isValid();
    // Billing is checked only when the admission was found, so a missing one reports "not found"
    // rather than "billed". A discharged, billed one carries both the question and the refusal.
    if (!result.refusal && !BillingServices(m_c).gloPossoAlterarAtendimento(admission, QStringLiteral("I")))
        result.refusal = billed();
    return result;
}

// The read here takes no lock, so its answer can be stale by the time of writing; confirm runs
// check again under the lock.
std::optional<Recusa> EmergencyCareTransfer::validate(const EmergencyTransferRequest &request)
{
    return check(request, AdmissionDetails::read(m_c, request.admission));
}

// The rules run in a fixed order and the first one that fails is the refusal shown, so reordering
// them changes which message the user sees.
std::optional<Recusa> EmergencyCareTransfer::check(const EmergencyTransferRequest &r, const AdmissionDetails &d)
{
    using Campo = Recusa::Campo;
    // A blank screen writes nothing.
    if (r.admission <= 0 || !d.encontrada)
        return notFound();
    // An admission already marked 'P' by an earlier confirm is refused, which stops a second
    // transfer of the same admission.
    if (d.tpInternamento == u"P")
        return Recusa::information(
            QStringLiteral("Esta internação já foi transferida para o pronto atendimento, verifique!"),
            Campo::Internacao);
    if (d.tpInternamento == u"C")
        return Recusa::information(QStringLiteral("Esta internação foi cancelada, verifique!"), Campo::Internacao);
    // The date is checked before the time, so a screen with both invalid points at the date field
    // first.
    if (!r.moment.dateRead())
        return Recusa::information(QStringLiteral("A data informada é inválida, verifique!"), Campo::Data);
    if (!r.moment.timeRead())
        return Recusa::information(QStringLiteral("A hora informada é inválida, verifique!"), Campo::Hora);
    // confirm applies the same conversion before writing, so the moment checked here is the moment
    // stored.
    const QDateTime moment = AdmissionMovements::toMinute(r.moment.value());
    // A transfer at exactly the admission moment passes; only an earlier one is refused.
    if (moment < d.dtInternacao)
        return Recusa::information(
            QStringLiteral("A data de transferência é menor que a data de internação, verifique!"), Campo::Data);
    // The transfer closes the admission where its history ends: not before
    // its latest return, and, once discharged, not after the patient left.
    if (d.dtAlta.isValid() && moment > d.dtAlta)
        return Recusa::information(QStringLiteral("A data de transferência é maior que a data de alta (%1), verifique!")
                                       .arg(DateTimeText::formatDateTime(d.dtAlta)),
                                   Campo::Data);
    // The comparison is strict, so a transfer at the very minute of the latest return is accepted.
    if (const QDateTime retorno = latestReturn(m_c, r.admission); retorno.isValid() && moment < retorno)
        return Recusa::information(
            QStringLiteral("A data de transferência é menor que a data do retorno de alta (%1), verifique!")
                .arg(DateTimeText::formatDateTime(retorno)),
            Campo::Data);
    // Billing is checked last, and since confirm calls check under the lock, a bill closed by
    // another workstation after validate still stops the write.
    if (!BillingServices(m_c).gloPossoAlterarAtendimento(r.admission, QStringLiteral("I")))
        return billed();
    return std::nullopt;
}

// validate runs first, without a transaction, so an invalid request is refused before any lock is
// taken.
EmergencyTransferResult EmergencyCareTransfer::confirm(const EmergencyTransferRequest &request)
{
    if (const auto refusal = validate(request))
        throw OperacaoRecusada(*refusal);
    const QDateTime moment = AdmissionMovements::toMinute(request.moment.value());
    EmergencyTransferResult result;
    // Set inside the retried block and read only after it returns, so the export synchronization
    // runs outside the transaction. A retry overwrites it, so only the committed attempt's value
    // counts.
    bool removal = false;

    // Each attempt opens its own transaction. result is filled only after commit, so an attempt
    // that fails leaves it untouched.
    retryOnLockConflict(m_c, [&] {
        Transaction transaction(m_c);
        // Locking before reading makes d the committed state that other workstations must wait on,
        // rather than what validate saw.
        AdmissionDetails::lock(m_c, request.admission);
        const AdmissionDetails d = AdmissionDetails::read(m_c, request.admission);
        // What another workstation did since the checks counts now.
        if (const auto refusal = check(request, d))
            throw OperacaoRecusada(*refusal);
        // The log id is stamped on the new discharge and passed to the SUS ledger, so both point
        // to the same log entry.
        const int log = SystemLog(m_c, m_userCode).GetLogId();

        // A discharge of kind 'A' with discharge type 12 and TP_INTERNAMENTO 'P'. Its generated
        // CD_ALTA is needed below to find the emergency-care link row.
        const int discharge
            = m_c.scalar(QStringLiteral("INSERT INTO INT_ALTAS (CD_ALTA, TIPO_ALTA, CD_INTERNAMENTO, CD_TIPO_ALTA, "
                                        "DT_ALTA, CD_LOG, TP_INTERNAMENTO) VALUES (NEXT VALUE FOR GEN_INT_ALTAS_ID, "
                                        "'A', ?, 12, ?, ?, 'P') RETURNING CD_ALTA"),
                         {request.admission, moment, log})
                  .toInt();
        // Marking the admission 'P' is what makes check refuse a later transfer of it.
        m_c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET TP_INTERNAMENTO = 'P' WHERE CD_INTERNAMENTO = ?"),
                    {request.admission});
        AdmissionMovements(m_c, m_userCode).GravaDataAlta(request.admission, moment);
        // Leaving earlier than planned frees the bed; nothing can overlap.
        StayRecord(m_c).rewrite(request.admission);

        // The configuration row ID 1 supplies both the billing physician (column 0) and the
        // emergency-care sector written on the attendance.
        const RowSet billing = m_c.select(
            QStringLiteral("SELECT CD_MEDICO, CD_SETOR_PRONTO_ATENDIMENTO FROM FAT_CONFIGURACAO WHERE ID = 1"));
        // For example, attendance type 9 takes CD_MEDICO from the configuration, while type 3
        // keeps the admission's own physician d.medico.
        const int physician = billingPhysician(request.attendanceType) ? billing.value(0, 0).toInt() : d.medico;
        const QVariant card = m_c.scalar(
            QStringLiteral("SELECT CONVENIO_MATRICULA FROM PP_INT_GET_DETALHES_INTERNACAO(?)"), {request.admission});
        // The attendance is flagged IS_PA 'T' and IS_FATURADO 'Z'. The patient's age is computed
        // at the transfer date, not today, and the generated COD_ID becomes the attendance code.
        const int attendance
            = m_c.scalar(QStringLiteral("INSERT INTO ALMAVERDE_ENTIQUETAS (COD_ID, DATA, COD_PACIENTE, COD_MEDICO, "
                                        "COD_CONV, COD_FUN, NUM_CARTEIRA, IDADE, TP_ATENDIMENTO, ID_ACIDENTE, IS_PA, "
                                        "IS_FATURADO, CD_SETOR) VALUES (NEXT VALUE FOR GEN_ALMAVERDE_ENTIQUETAS_ID, "
                                        "?, ?, ?, ?, ?, ?, ?, ?, ?, 'T', 'Z', ?) RETURNING COD_ID"),
                         {moment, d.paciente, physician, d.convenio, m_userCode, card,
                          DischargeScreenQueries::GetIdade(d.nascimento, moment.date()), request.attendanceType,
                          request.accident, billing.value(0, QStringLiteral("CD_SETOR_PRONTO_ATENDIMENTO")).toInt()})
                  .toInt();
        // The link row for the new discharge is expected to exist already, so the update must
        // match exactly one row.
        const int linked
            = m_c.execute(QStringLiteral("UPDATE INT_INTERNACAO_PATENDIMENTO SET CD_PRONTO_ATENDIMENTO = ? "
                                         "WHERE CD_INTERNACAO = ? AND CD_ALTA = ?"),
                          {attendance, request.admission, discharge});
        // Zero or several matches throw before commit, leaving the transaction uncommitted.
        if (linked != 1)
            throw std::runtime_error("the transfer discharge has no emergency-care link row");

        // The stock movements charged to the admission become exits to an
        // emergency-care patient, charged to the attendance.
        const QString charged = QStringLiteral("SELECT CONTROL FROM ESTMOVIMENTOS WHERE INTERNACAO = ?");
        // Both ESTMOVICONTROL and ESTMOVIQUANTIDADE are selected through ESTMOVIMENTOS.INTERNACAO,
        // so these two updates must run before the update below clears that column; after it, the
        // subquery would match nothing.
        m_c.execute(QStringLiteral("UPDATE ESTMOVICONTROL SET TIPO_OPERACAO = 'SPP', DESCRICAO = 'SAIDA POR PACIENTE "
                                   "PRONTO ATENDIMENTO' WHERE NUMERO IN (%1)")
                        .arg(charged),
                    {request.admission});
        m_c.execute(
            QStringLiteral("UPDATE ESTMOVIQUANTIDADE SET TIPO_OPERACAO = 'SPP' WHERE CONTROL IN (%1)").arg(charged),
            {request.admission});
        // moved counts the rows re-charged to the attendance; it is 0 when nothing was charged to
        // the admission.
        const int moved = m_c.execute(QStringLiteral("UPDATE ESTMOVIMENTOS SET INTERNACAO = NULL, "
                                                     "CD_PRONTOATENDIMENTO = ? WHERE INTERNACAO = ?"),
                                      {attendance, request.admission});
        // No longer an inpatient discharge: a SUS account it had goes.
        removal = SusExportLedger(m_c).follow(request.admission, log) == SusExportLedger::Pendencia::Remover;
        // Recorded inside the transaction, so the HL7 event exists only if the transfer commits.
        Hl7Outbox(m_c, m_userCode).record(Hl7Event::InpatientToOutpatient, request.admission, moment);
        transaction.commit();
        result.dischargeCode = discharge;
        result.attendanceCode = attendance;
        result.stockMovements = moved;
        // The returned value only satisfies retryOnLockConflict; confirm ignores it.
        return 0;
    });

    // The synchronization runs after the commit, so a failure here does not undo the transfer. Its
    // non-empty failure text is returned, and the removal is reported as still owed.
    if (removal) {
        result.exportFailure = SusExportOperations(m_conecta).synchronize(request.admission);
        result.exportRemovalPending = !result.exportFailure.isEmpty();
    }
    return result;
}

} // namespace corvalis
