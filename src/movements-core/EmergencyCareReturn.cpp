/*
 * Returns admissions transferred to emergency care back to inpatient status. The screen lists a
 * month's transfers with filter, asks canMark before a row is marked, and runs validate over the
 * marked rows. confirm validates every marked row first. It then writes them one by one, each in
 * its own transaction that takes locks, checks the row again, removes the attendance, the link and
 * the transfer discharge, and inserts a new discharge. After each committed row, a SUS export
 * still owed is synchronized, and its failure is collected rather than thrown. A refused row stops
 * the loop; the rows before it stay written.
 */
#include "EmergencyCareReturn.h"

#include "AdmissionDetails.h"
#include "AdmissionMovements.h"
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

// The caller fills %1 and %2 with the two status texts; the lines break with CRLF, as the other
// messages do.
const QString EmergencyCareReturn::ConfirmQuestion = QStringLiteral(
    "Tem certeza que deseja efetuar o retorno do Pronto Atendimento para os clientes selecionados?\r\nEsta operação "
    "não poderá ser revertida!\r\n\r\n____________________________\r\nResumo:\r\n%1\r\n%2");

namespace {

// Every refusal here is informational and points at no field.
Recusa info(const QString &text)
{
    return Recusa::information(text, Recusa::Campo::Nenhum);
}

QString who(const EmergencyReturnRow &row)
{
    // patientName already holds "code - name", so the message names both.
    return QStringLiteral("Internação: [%1] Paciente [%2].").arg(row.admission).arg(row.patientName);
}

Recusa invalidMoment(const EmergencyReturnRow &row)
{
    return info(QStringLiteral("A data de alta [%1] não é válida para o paciente:\r\n")
                    .arg(DateTimeText::formatDateTime(row.dischargeAt))
                + who(row));
}

// This refusal carries its own title, unlike the other refusals here.
Recusa billed()
{
    return Recusa::information(
        QStringLiteral("Este atendimento encontra-se FATURADO, portanto não pode ser retornado, verifique!"),
        Recusa::Campo::Nenhum, QStringLiteral("Atendimento já faturado!"));
}

bool blank(const QString &text)
{
    // Whitespace-only text counts as missing in the checks.
    return text.trimmed().isEmpty();
}

} // namespace

EmergencyCareReturn::EmergencyCareReturn(TFrmConecta &conecta, int userCode)
    : m_conecta(conecta)
    , m_c(conecta.SQLCnPrincipal())
    , m_userCode(userCode)
{ }

QList<int> EmergencyCareReturn::years()
{
    QList<int> result;
    // Distinct years of the transfer moments, newest first; each first column is read as an int.
    const RowSet rows = m_c.select(QStringLiteral("SELECT DISTINCT EXTRACT(YEAR FROM DT_MOVIMENTO) FROM "
                                                  "INT_INTERNACAO_PATENDIMENTO ORDER BY 1 DESC"));
    for (const QVariantList &r : rows.rows())
        result.append(r.at(0).toInt());
    return result;
}

QStringList EmergencyCareReturn::monthNames()
{
    return {QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
            QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
            QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
            QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
}

QList<EmergencyReturnRow> EmergencyCareReturn::filter(int year, int month)
{
    QList<EmergencyReturnRow> result;
    // The month is clamped to 1..12, so 0 reads as January and 13 as December; an invalid date,
    // such as year 0, gives an empty list without querying.
    const QDate first(year, qBound(1, month, 12), 1);
    if (!first.isValid())
        return result;
    // Half-open range from the first day at 00:00 to the next month's first day: for month 12,
    // addMonths carries it into January of the next year. The inner join to INT_ALTAS leaves out
    // links whose transfer discharge row is gone.
    const RowSet rows = m_c.select(
        QStringLiteral("SELECT P.ID, P.CD_INTERNACAO, C.REGISTRO, C.NOME, I.DT_INTERNACAO, A.DT_ALTA, P.CD_ALTA, "
                       "P.CD_PRONTO_ATENDIMENTO, P.DT_MOVIMENTO FROM INT_INTERNACAO_PATENDIMENTO P "
                       "JOIN INT_INTERNAMENTOS I ON I.CD_INTERNAMENTO = P.CD_INTERNACAO "
                       "JOIN INT_ALTAS A ON A.CD_ALTA = P.CD_ALTA "
                       "JOIN CLIENTES C ON C.REGISTRO = I.CD_PACIENTE "
                       "WHERE P.DT_MOVIMENTO >= ? AND P.DT_MOVIMENTO < ? ORDER BY I.DT_INTERNACAO, C.NOME"),
        {QDateTime(first, QTime(0, 0)), QDateTime(first.addMonths(1), QTime(0, 0))});
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EmergencyReturnRow row;
        row.id = rows.value(i, QStringLiteral("ID")).toInt();
        row.admission = rows.value(i, QStringLiteral("CD_INTERNACAO")).toInt();
        row.patient = rows.value(i, QStringLiteral("REGISTRO")).toInt();
        row.patientName = QStringLiteral("%1 - %2")
                              .arg(row.patient)
                              .arg(rows.value(i, QStringLiteral("NOME")).toString().trimmed());
        row.admittedAt = rows.value(i, QStringLiteral("DT_INTERNACAO")).toDateTime();
        row.transferDischargeAt = rows.value(i, QStringLiteral("DT_ALTA")).toDateTime();
        row.transferDischarge = rows.value(i, QStringLiteral("CD_ALTA")).toInt();
        row.attendance = rows.value(i, QStringLiteral("CD_PRONTO_ATENDIMENTO")).toInt();
        row.transferredAt = rows.value(i, QStringLiteral("DT_MOVIMENTO")).toDateTime();
        // The marking and discharge fields stay at their defaults; the clerk fills them on the
        // screen.
        result.append(row);
    }
    return result;
}

std::optional<Recusa> EmergencyCareReturn::canMark(const EmergencyReturnRow &row)
{
    // The attendance must still be changeable for billing, asked with kind "P"; otherwise it
    // cannot be marked.
    if (BillingServices(m_c).gloPossoAlterarAtendimento(row.attendance, QStringLiteral("P")))
        return std::nullopt;
    return billed();
}

std::optional<Recusa> EmergencyCareReturn::validate(const QList<EmergencyReturnRow> &rows)
{
    // One instant for the whole batch, so every marked row is judged against the same "now".
    const QDateTime now = QDateTime::currentDateTime();
    for (const EmergencyReturnRow &row : rows) {
        if (!row.marked)
            continue;
        if (auto refusal = check(row, now))
            return refusal;
    }
    return std::nullopt;
}

std::optional<Recusa> EmergencyCareReturn::check(const EmergencyReturnRow &row, const QDateTime &now)
{
    // The checks run in a fixed order: type, death certificate, moment, the admission's other
    // discharges, transfer destination, then overlapping admissions; the first failure is
    // returned.
    if (row.dischargeType <= 0)
        return info(QStringLiteral("É necessário informar o tipo da alta para o paciente:\r\n") + who(row));
    if (deathType(row.dischargeType) && blank(row.deathCertificate))
        return info(QStringLiteral("É necessário informar o número do documento de óbito para o paciente:\r\n")
                    + who(row));
    // The moment is truncated to the minute before it is compared. It must be valid, not in the
    // future, and strictly after the admission moment.
    const QDateTime moment = AdmissionMovements::toMinute(row.dischargeAt);
    if (!moment.isValid() || moment > now || !(moment > row.admittedAt))
        return invalidMoment(row);
    // The new discharge closes the admission's history: after every event
    // it keeps (the transfer discharge it replaces aside).
    const QDateTime latest
        = m_c.scalar(QStringLiteral("SELECT MAX(DT_ALTA) FROM INT_ALTAS WHERE CD_INTERNAMENTO = ? AND CD_ALTA <> ?"),
                     {row.admission, row.transferDischarge})
              .toDateTime();
    // MAX gives NULL when no other discharge exists, and then this comparison is skipped.
    if (latest.isValid() && !(moment > latest))
        return invalidMoment(row);
    // A transfer needs state, institution and reason filled in and a positive city; one message
    // covers all four.
    if (transferType(row.dischargeType)
        && (blank(row.state) || blank(row.institution) || blank(row.reason) || row.city <= 0))
        return info(QStringLiteral("Existem problemas nas informações de transferência do paciente:\r\n") + who(row));
    // Another inpatient admission of the same patient that starts after this one and no later than
    // the new discharge is reported with its own dates. This admission is still of type 'P' and
    // starts exactly at admittedAt, so it never matches.
    const RowSet other = m_c.select(QStringLiteral("SELECT FIRST 1 DT_INTERNACAO, DT_ALTA FROM INT_INTERNAMENTOS "
                                                   "WHERE CD_PACIENTE = ? AND TP_INTERNAMENTO = 'I' AND "
                                                   "DT_INTERNACAO > ? AND DT_INTERNACAO <= ? ORDER BY DT_INTERNACAO"),
                                    {row.patient, row.admittedAt, moment});
    if (!other.isEmpty())
        return info(
            QStringLiteral("Este cliente possui outras internações entre o período:\r\n") + who(row)
            + QStringLiteral("\r\nData de Internação: [%1]  Data de Alta: [%2]")
                  .arg(DateTimeText::formatDateTime(other.value(0, QStringLiteral("DT_INTERNACAO")).toDateTime()),
                       DateTimeText::formatDateTime(other.value(0, QStringLiteral("DT_ALTA")).toDateTime())));
    return std::nullopt;
}

EmergencyReturnResult EmergencyCareReturn::confirm(const QList<EmergencyReturnRow> &rows)
{
    EmergencyReturnResult result;
    // Nothing is written when any marked row fails here.
    if ((result.refusal = validate(rows)))
        return result;
    for (const EmergencyReturnRow &row : rows) {
        if (!row.marked)
            continue;
        try {
            // Only OperacaoRecusada is caught; any other exception leaves the loop and reaches the
            // caller.
            write(row);
        } catch (const OperacaoRecusada &refused) {
            // The rows already counted in returned stay committed; refusal explains the row that
            // stopped the batch.
            result.refusal = refused.recusa();
            return result;
        }
        ++result.returned;
        // The ledger is read after the commit. Only an admission with a pending export is
        // synchronized, and a failed synchronization still leaves the row counted as returned.
        if (SusExportLedger(m_c).state(row.admission).pendencia != SusExportLedger::Pendencia::Nenhuma) {
            const QString failure = SusExportOperations(m_conecta).synchronize(row.admission);
            if (!failure.isEmpty())
                result.exportFailures.append(failure);
        }
    }
    return result;
}

void EmergencyCareReturn::write(const EmergencyReturnRow &row)
{
    // Truncated to the minute, as check does, so the stored moment is the one that was validated.
    const QDateTime moment = AdmissionMovements::toMinute(row.dischargeAt);
    // The body opens its own transaction and reads everything again, so each attempt made through
    // retryOnLockConflict starts from the database state.
    retryOnLockConflict(m_c, [&] {
        Transaction transaction(m_c);
        // The admission and the patient are locked before the checks below, so those checks run
        // under the locks.
        AdmissionDetails::lock(m_c, row.admission);
        AdmissionDetails::lockPatient(m_c, row.patient);
        // Another workstation may have returned it, or billing taken it.
        const bool stillThere
            = m_c.scalar(QStringLiteral("SELECT 1 FROM INT_INTERNACAO_PATENDIMENTO P JOIN INT_INTERNAMENTOS I ON "
                                        "I.CD_INTERNAMENTO = P.CD_INTERNACAO WHERE P.ID = ? AND P.CD_ALTA = ? AND "
                                        "I.TP_INTERNAMENTO = 'P'"),
                         {row.id, row.transferDischarge})
                  .isValid();
        // The link is gone, now points at another discharge, or the admission is no longer of type
        // 'P'.
        if (!stillThere)
            throw OperacaoRecusada(
                info(QStringLiteral("Esta internação já foi retornada do pronto atendimento:\r\n") + who(row)));
        if (auto refusal = canMark(row))
            throw OperacaoRecusada(*refusal);
        // The attendance was checked with kind "P" through canMark; the admission itself must also
        // be changeable with kind "I".
        if (!BillingServices(m_c).gloPossoAlterarAtendimento(row.admission, QStringLiteral("I")))
            throw OperacaoRecusada(billed());
        // The screen-side checks run again with a fresh "now", inside the transaction.
        if (auto refusal = check(row, QDateTime::currentDateTime()))
            throw OperacaoRecusada(*refusal);

        // Stock movements posted to the attendance move back onto the admission before the
        // attendance row is deleted.
        m_c.execute(QStringLiteral("UPDATE ESTMOVIMENTOS SET INTERNACAO = ?, CD_PRONTOATENDIMENTO = NULL "
                                   "WHERE CD_PRONTOATENDIMENTO = ?"),
                    {row.admission, row.attendance});
        m_c.execute(QStringLiteral("DELETE FROM ALMAVERDE_ENTIQUETAS WHERE COD_ID = ?"), {row.attendance});
        m_c.execute(QStringLiteral("DELETE FROM INT_INTERNACAO_PATENDIMENTO WHERE ID = ?"), {row.id});
        // Only the transfer's own discharge gives way; the admission's
        // earlier discharges and returns stay.
        m_c.execute(QStringLiteral("DELETE FROM INT_ALTAS WHERE CD_ALTA = ? AND CD_INTERNAMENTO = ?"),
                    {row.transferDischarge, row.admission});
        // The admission becomes inpatient ('I') again before its new discharge is inserted.
        m_c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET TP_INTERNAMENTO = 'I' WHERE CD_INTERNAMENTO = ?"),
                    {row.admission});
        // This log id is shared by the new discharge row and the SUS ledger entry below.
        const int log = SystemLog(m_c, m_userCode).GetLogId();
        // The generator supplies CD_ALTA and RETURNING hands it back. The death certificate is
        // stored only for death types and is NULL otherwise.
        const int discharge
            = m_c.scalar(QStringLiteral("INSERT INTO INT_ALTAS (CD_ALTA, TIPO_ALTA, CD_INTERNAMENTO, CD_TIPO_ALTA, "
                                        "DT_ALTA, CD_LOG, TP_INTERNAMENTO, NR_DOC_OBITO) VALUES (NEXT VALUE FOR "
                                        "GEN_INT_ALTAS_ID, 'A', ?, ?, ?, ?, 'I', ?) RETURNING CD_ALTA"),
                         {row.admission, row.dischargeType, moment, log,
                          deathType(row.dischargeType) ? QVariant(row.deathCertificate.trimmed()) : QVariant()})
                  .toInt();
        AdmissionMovements movements(m_c, m_userCode);
        // Transfer details attach to the new discharge; existingId 0 makes a new record rather
        // than reusing one.
        if (transferType(row.dischargeType))
            movements.GravaAltaTransferencia({.discharge = discharge,
                                              .city = row.city,
                                              .existingId = 0,
                                              .reason = row.reason,
                                              .institution = row.institution});
        // The admission also gets the new discharge moment.
        movements.GravaDataAlta(row.admission, moment);
        // Every discharge has its complementary row, as the discharge
        // screen writes it.
        if (!m_c.scalar(QStringLiteral("SELECT 1 FROM INT_INTERNAMENTOS_AUX WHERE CD_INTERNAMENTO = ?"),
                        {row.admission})
                 .isValid())
            m_c.execute(QStringLiteral("INSERT INTO INT_INTERNAMENTOS_AUX (CD_INTERNAMENTO, CARATER_INTERNACAO, "
                                       "REGIME_INTERNACAO) VALUES (?, 'E', '1')"),
                        {row.admission});
        // A true result from rewrite is reported as an invalid discharge moment, thrown before the
        // commit.
        if (StayRecord(m_c).rewrite(row.admission))
            throw OperacaoRecusada(invalidMoment(row));
        // The ledger follow and the HL7 event are recorded in the same transaction as the return,
        // before the commit.
        SusExportLedger(m_c).follow(row.admission, log);
        Hl7Outbox(m_c, m_userCode).record(Hl7Event::OutpatientToInpatient, row.admission, moment);
        transaction.commit();
        return 0;
    });
}

} // namespace corvalis
