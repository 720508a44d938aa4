/*
 * Keeps the message twice: as the std::runtime_error text and as a QString.
 */
#include "ReportError.h"

namespace corvalis {

ReportError::ReportError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{ }

} // namespace corvalis
