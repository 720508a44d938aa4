/*
 * Writes one LOG_SISTEMA row per call and returns its CD_LOG. The key comes from
 * GEN_LOG_SISTEMA_ID and is read back by INSERT … RETURNING in the same statement.
 */
#include "SystemLog.h"

#include "db/Connection.h"

#include <QHostInfo>

namespace corvalis {

SystemLog::SystemLog(Connection &connection, int userCode)
    : m_connection(connection)
    , m_userCode(userCode)
{ }

int SystemLog::GetLogId(const QString &descricao)
{
    // The host name is read once per process and cut to 60 characters. A user code of 0 or less is
    // stored as null, and so is an empty description; a longer description is cut to 200
    // characters.
    static const QString workstation = QHostInfo::localHostName().left(60);
    return m_connection
        .scalar(QStringLiteral("INSERT INTO LOG_SISTEMA (CD_LOG, CD_USUARIO, DT_LOG, NM_ESTACAO, DESCRICAO) "
                               "VALUES (NEXT VALUE FOR GEN_LOG_SISTEMA_ID, ?, CURRENT_TIMESTAMP, ?, ?) "
                               "RETURNING CD_LOG"),
                {m_userCode > 0 ? QVariant(m_userCode) : QVariant(), workstation,
                 descricao.isEmpty() ? QVariant() : QVariant(descricao.left(200))})
        .toInt();
}

} // namespace corvalis
