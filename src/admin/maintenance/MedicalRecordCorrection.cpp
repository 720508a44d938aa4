/*
 * Rewrites medical-record numbers into the formatted width, patient by patient, each in its own
 * transaction, and counts the patients rewritten and those kept because of a duplicate.
 * problemRows() only counts the rows of PP_QX_ERRO_LAUDOS.
 */
#include "MedicalRecordCorrection.h"

#include "auth/AccessRights.h"
#include "data/ConstraintViolation.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "services/MedicalRecordNumbers.h"
#include "services/SystemLog.h"

namespace corvalis {

MedicalRecordCorrection::MedicalRecordCorrection(Connection &connection, int userCode)
    : m_connection(connection)
    , m_userCode(userCode)
{ }

int MedicalRecordCorrection::problemRows()
{
    return m_connection.scalar(QStringLiteral("SELECT COUNT(*) FROM PP_QX_ERRO_LAUDOS")).toInt();
}

MedicalRecordCorrection::Outcome MedicalRecordCorrection::reformat(const Progress &progress)
{
    AccessRights(m_connection, m_userCode).require(AccessRights::Right::MedicalRecords);
    Outcome outcome;
    const RowSet rows = m_connection.select(
        QStringLiteral("SELECT REGISTRO, NOME, PRONTUARIO, CGC, ENDERECO FROM CLIENTES ORDER BY 2"));
    MedicalRecordNumbers numbers(m_connection);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString current = rows.value(i, QStringLiteral("PRONTUARIO")).toString();
        // A number already Width characters long is skipped, as is text without a number. Any
        // other length, shorter or longer, is reformatted.
        if (current.size() == MedicalRecordNumbers::Width || !MedicalRecordNumbers::hasNumber(current))
            continue;
        const int code = rows.value(i, QStringLiteral("REGISTRO")).toInt();
        const QString formatted = MedicalRecordNumbers::FormataNR_PRONTUARIO(current);
        // The transaction covers only this patient, so the patients committed before stay written
        // when a later one fails.
        Transaction transaction(m_connection);
        // A non-zero answer means another patient already holds the formatted number. The patient
        // is counted and not written.
        if (numbers.ExisteProntuario(formatted, code) != 0) {
            ++outcome.keptDuplicated;
            continue;
        }
        try {
            // Every rewritten patient gets its own log entry id.
            const int logId = SystemLog(m_connection, m_userCode).GetLogId(QStringLiteral("Correção de prontuário"));
            m_connection.execute(QStringLiteral("UPDATE CLIENTES SET PRONTUARIO = ?, CD_LOG = ? WHERE REGISTRO = ?"),
                                 {formatted, logId, code});
            transaction.commit();
        } catch (const DatabaseError &error) {
            // Written in another spelling ("12-3") by another patient: the
            // unique index tells.
            if (ConstraintViolation::from(error).kind != ConstraintViolation::Kind::Duplicate)
                throw;
            ++outcome.keptDuplicated;
            continue;
        }
        ++outcome.rewritten;
        // Called only for rewritten patients, with the name and the new number.
        if (progress)
            progress(rows.value(i, QStringLiteral("NOME")).toString(), formatted);
    }
    return outcome;
}

} // namespace corvalis
