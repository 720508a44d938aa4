/*
 * Moves an admission's start to a new date and time. validate reads the typed fields and passes
 * the value to check. check compares it with now, with later movements and with every discharge.
 * When the start moves earlier, check also compares it with the patient's other stays and with the
 * opening bed. confirm validates once, then, inside a transaction, locks the admission, its
 * opening bed and the patient. It checks again at the minute to be stored, logs the change and
 * rewrites the start on the admission and on its first three movements. It then rebuilds the stay
 * records and updates the SUS ledger and the HL7 outbox before committing.
 */
#include "CorrectAdmissionDate.h"

#include "AdmissionDetails.h"
#include "AdmissionMovements.h"
#include "Hl7Outbox.h"
#include "StayRecord.h"
#include "SusExportLedger.h"
#include "TransferPatient.h"
#include "db/LockRetry.h"
#include "services/BedStatus.h"
#include "services/DateTimeText.h"
#include "services/OperacaoRecusada.h"
#include "services/SystemLog.h"

namespace corvalis {

namespace {

// The admission's opening room-and-bed movement.
struct Abertura
{
    int quarto = 0;
    int leito = 0;
};

Abertura abertura(Connection &c, int internacao)
{
    // The first 'L' movement by ID gives the opening room from VALOR1 and the bed from VALOR2.
    // With no such row, both stay 0.
    const RowSet rows = c.select(QStringLiteral("SELECT FIRST 1 VALOR1, VALOR2 FROM INT_INTERNAMENTOS_MOV "
                                                "WHERE CD_INTERNAMENTO = ? AND TIPO = 'L' ORDER BY ID"),
                                 {internacao});
    return rows.isEmpty() ? Abertura {} : Abertura {rows.value(0, 0).toInt(), rows.value(0, 1).toInt()};
}

Recusa outraInternacao()
{
    // Shared by check and by a patient conflict that rewrite reports.
    return Recusa::information(
        QStringLiteral("Este cliente possui outra internação neste período, escolha outra data!"), Recusa::Campo::Data);
}

Recusa leitoNaData(TStatusLeito status)
{
    return Recusa::information(QStringLiteral("O leito da internação encontra-se %1 na data informada, "
                                              "escolha outra data!")
                                   .arg(TransferPatient::bedStatusName(status)),
                               Recusa::Campo::Data);
}

} // namespace

CorrectAdmissionDate::CorrectAdmissionDate(Connection &connection, int userCode)
    : m_c(connection)
    , m_userCode(userCode)
{ }

std::optional<Recusa> CorrectAdmissionDate::validate(int internacao, const TypedMoment &novo)
{
    using Campo = Recusa::Campo;
    // Date and time are read separately, so each failure focuses its own field.
    if (internacao <= 0)
        return Recusa::warning(QStringLiteral("Informe o código da internação"), Campo::Internacao);
    if (!novo.dateRead())
        return Recusa::warning(QStringLiteral("A data do internamento é invalida"), Campo::Data);
    if (!novo.timeRead())
        return Recusa::warning(QStringLiteral("A hora do internamento é inválida"), Campo::Hora);
    // The current time is passed in, so that check compares against a single moment. confirm later
    // passes a fresh one while holding its locks.
    return check(internacao, novo.value(), QDateTime::currentDateTime());
}

std::optional<Recusa> CorrectAdmissionDate::check(int internacao, const QDateTime &novo, const QDateTime &agora)
{
    using Campo = Recusa::Campo;
    const AdmissionDetails d = AdmissionDetails::read(m_c, internacao);
    if (!d.encontrada)
        return Recusa::warning(QStringLiteral("Internação não encontrada !"), Campo::Internacao);
    // Only a start after now is refused; a start equal to now passes.
    if (novo > agora)
        return Recusa::information(QStringLiteral("A data de internação deve ser menor que a data atual, verifique!"),
                                   Campo::Data);
    // SKIP 3 reads the fourth movement by ID, the first one after the three that confirm rewrites.
    // For example, with a transfer on the 6th, a new start on the 7th is refused, and the message
    // shows the 6th.
    const QDateTime quarto = m_c.scalar(QStringLiteral("SELECT FIRST 1 SKIP 3 DT_MOVIMENTO FROM INT_INTERNAMENTOS_MOV "
                                                       "WHERE CD_INTERNAMENTO = ? ORDER BY ID"),
                                        {internacao})
                                 .toDateTime();
    if (quarto.isValid() && quarto < novo)
        return Recusa::information(QStringLiteral("Esta internação teve alterações na data %1.\r\nEscolha outra data "
                                                  "para efetuar a alteração da data da internação!")
                                       .arg(DateTimeText::formatDateTime(quarto)),
                                   Campo::Data);
    // Nor after the first discharge (one undone by a return counts too).
    const QDateTime primeiraAlta
        = m_c.scalar(QStringLiteral("SELECT MIN(DT_ALTA) FROM INT_ALTAS WHERE CD_INTERNAMENTO = ?"), {internacao})
              .toDateTime();
    // Both the current discharge and the earliest recorded one bound the new start, and a start
    // equal to either is refused too.
    if ((d.dtAlta.isValid() && novo >= d.dtAlta) || (primeiraAlta.isValid() && novo >= primeiraAlta))
        return Recusa::information(QStringLiteral("A data de internação deve ser menor que a data da alta, verifique!"),
                                   Campo::Data);
    // Moving the start later needs no stay or bed check, because the new period lies inside the
    // old one.
    if (novo < d.dtInternacao) {
        // The patient will be in hospital, and in the first bed, from the new
        // start: neither may be taken by another stay before the old one.
        StayRecord estadias(m_c);
        if (estadias.conflictOfPatient(d.paciente, novo, d.dtInternacao, internacao))
            return outraInternacao();
        const Abertura a = abertura(m_c, internacao);
        // Occupancy is read at the new start, and conflictOnBed covers the span from the new start
        // up to the old one. A free status with a conflicting stay is reported as Ocupado.
        const TStatusLeito status = BedStatus(m_c).GetStatusLeito(a.quarto, a.leito, novo);
        if (status != TStatusLeito::Livre
            || estadias.conflictOnBed(a.quarto, a.leito, novo, d.dtInternacao, internacao))
            return leitoNaData(status == TStatusLeito::Livre ? TStatusLeito::Ocupado : status);
    }
    return std::nullopt;
}

void CorrectAdmissionDate::confirm(int internacao, const TypedMoment &novo)
{
    if (const auto recusa = validate(internacao, novo))
        throw OperacaoRecusada(*recusa);
    // The value is brought to the minute before the transaction, so the repeated check and the
    // updates use the stored value. The validate pass above used the typed value.
    const QDateTime momento = AdmissionMovements::toMinute(novo.value());
    retryOnLockConflict(m_c, [&] {
        Transaction transaction(m_c);
        AdmissionDetails::lock(m_c, internacao);
        const Abertura a = abertura(m_c, internacao);
        // The opening bed and the patient are locked as well, so the repeated check and rewrite
        // compare against stays that stay locked until commit.
        StayRecord::lockBed(m_c, a.quarto, a.leito);
        StayRecord::lockPatient(m_c, AdmissionDetails::read(m_c, internacao).paciente);
        if (const auto recusa = check(internacao, momento, QDateTime::currentDateTime()))
            throw OperacaoRecusada(*recusa);
        // The old start is read before the updates, so the log shows both values.
        const QDateTime antes = AdmissionDetails::read(m_c, internacao).dtInternacao;
        SystemLog(m_c, m_userCode)
            .GetLogId(QStringLiteral("Data da internação %1 alterada de %2 para %3")
                          .arg(internacao)
                          .arg(DateTimeText::formatDateTime(antes), DateTimeText::formatDateTime(momento)));
        m_c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET DT_INTERNACAO = ? WHERE CD_INTERNAMENTO = ?"),
                    {momento, internacao});
        // The start is written to the first three movements by ID, the same three that check
        // skips.
        m_c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS_MOV SET DT_MOVIMENTO = ? WHERE ID IN "
                                   "(SELECT FIRST 3 ID FROM INT_INTERNAMENTOS_MOV WHERE CD_INTERNAMENTO = ? "
                                   "ORDER BY ID)"),
                    {momento, internacao});
        // rewrite reports a conflict only after the dates are changed. Throwing here leaves those
        // changes uncommitted.
        if (const auto conflito = StayRecord(m_c).rewrite(internacao))
            throw OperacaoRecusada(conflito->kind == StayRecord::Conflict::Kind::Patient
                                       ? outraInternacao()
                                       : leitoNaData(TStatusLeito::Ocupado));
        // The SUS account of a discharged admission carries its start.
        SusExportLedger(m_c).follow(internacao);
        // The visit update is recorded only after every refusal has been passed, just before the
        // commit.
        Hl7Outbox(m_c, m_userCode).record(Hl7Event::UpdateVisit, internacao);
        transaction.commit();
        return 0;
    });
}

} // namespace corvalis
