#include "AdmissionRefused.h"

namespace corvalis {

AdmissionRefused::AdmissionRefused(const QString &message, Field field)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_field(field)
{ }

} // namespace corvalis
