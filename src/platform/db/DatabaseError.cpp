/*
 * Carries a user message, a kind and a technical detail in one exception. Helpers on the detail
 * text tell a lock timeout from a lock conflict.
 */
#include "DatabaseError.h"

#include <QSqlError>

namespace corvalis {

// what() joins message and detail with a newline, so logging the std::exception alone still shows
// the engine text.
DatabaseError::DatabaseError(const QString &message, Kind kind, const QString &detail)
    : std::runtime_error((detail.isEmpty() ? message : message + u'\n' + detail).toStdString())
    , m_kind(kind)
    , m_message(message)
    , m_detail(detail)
{ }

DatabaseError DatabaseError::fromSqlError(const QSqlError &error, const QString &statement)
{
    // The detail reads driver text, then engine text, then the statement squeezed onto one line
    // after a blank line.
    QString detail = error.databaseText().trimmed();
    if (!error.driverText().isEmpty())
        detail = error.driverText().trimmed() + u'\n' + detail;
    if (!statement.isEmpty())
        detail += u"\n\n" + statement.simplified();
    const Kind kind = error.type() == QSqlError::ConnectionError ? Kind::Connection : Kind::Statement;
    const QString message = kind == Kind::Connection ? QStringLiteral("Não foi possível conectar ao banco de dados.")
                                                     : QStringLiteral("O banco de dados recusou a operação.");
    return DatabaseError(message, kind, detail);
}

bool DatabaseError::isLockTimeout() const
{
    return m_detail.contains(u"lock time-out", Qt::CaseInsensitive);
}

bool DatabaseError::isLockConflict() const
{
    // Timeout is tested first, so a detail naming both counts only as a timeout, and
    // retryOnLockConflict does not repeat it.
    if (isLockTimeout())
        return false;
    return m_detail.contains(u"lock conflict", Qt::CaseInsensitive)
        || m_detail.contains(u"update conflicts", Qt::CaseInsensitive)
        || m_detail.contains(u"deadlock", Qt::CaseInsensitive);
}

} // namespace corvalis
