/*
 * Decides whether a patient may be deactivated and writes FL_ATIVO. refusal() judges by the
 * admission status. confirm() opens a transaction, locks the patient, asks refusal() again and
 * updates only when nothing is refused.
 */
#include "PatientStatusChange.h"

#include "AdmissionStatus.h"
#include "StayRecord.h"
#include "db/Connection.h"
#include "services/OperacaoRecusada.h"

namespace corvalis {

namespace {

const QString Title = QStringLiteral("Status Cliente!");

} // namespace

PatientStatusChange::PatientStatusChange(Connection &connection)
    : m_c(connection)
{ }

LookupDefinition PatientStatusChange::patientLookup()
{
    LookupDefinition d;
    d.sql = QStringLiteral("SELECT NOME FROM CLIENTES WHERE REGISTRO = :REGISTRO");
    d.notFoundMessage.clear();
    d.inactiveMessage.clear();
    return d;
}

QString PatientStatusChange::recordStatement()
{
    return QStringLiteral("SELECT REGISTRO,FL_ATIVO FROM CLIENTES WHERE REGISTRO = :REGISTRO");
}

std::optional<Recusa> PatientStatusChange::refusal(int registro, bool ativo)
{
    // Activating is never refused; only a deactivation looks at the admission status.
    if (ativo)
        return std::nullopt;
    const TStatusPaciente status = AdmissionStatus(m_c).GetStatusPacienteComLimiteRetorno(registro);
    // A patient in hospital or within the return limit gets the same refusal; a dead patient gets
    // its own. Both are information boxes titled "Status Cliente!".
    if (status == TStatusPaciente::Internado || status == TStatusPaciente::RetornoRecente)
        return Recusa::information(QStringLiteral("Não é possível desativar um cliente internado, verifique!"),
                                   Recusa::Campo::Nenhum, Title);
    if (status == TStatusPaciente::Falecido)
        return Recusa::information(QStringLiteral("Não é possível desativar um cliente falecido, verifique!"),
                                   Recusa::Campo::Nenhum, Title);
    return std::nullopt;
}

void PatientStatusChange::confirm(int registro, bool ativo)
{
    Transaction transaction(m_c);
    // The lock comes before refusal(), so the status it reads is read under the lock.
    StayRecord::lockPatient(m_c, registro);
    if (const std::optional<Recusa> r = refusal(registro, ativo))
        throw OperacaoRecusada(*r);
    m_c.execute(QStringLiteral("UPDATE CLIENTES SET FL_ATIVO = ? WHERE REGISTRO = ?"),
                {ativo ? QStringLiteral("T") : QStringLiteral("F"), registro});
    transaction.commit();
}

} // namespace corvalis
