/*
 * Carries an admission refusal's message and field, and turns them into the screen's Recusa.
 */
#include "AdmissionRefused.h"

namespace corvalis {

AdmissionRefused::AdmissionRefused(const QString &message, Field field)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_field(field)
{ }

Recusa AdmissionRefused::recusa(const QString &titulo) const
{
    // Sector, Room, Bed and Other all keep this default, the room field.
    Recusa::Campo campo = Recusa::Campo::Quarto;
    if (m_field == Field::Patient)
        campo = Recusa::Campo::ConfirmButton;
    else if (m_field == Field::Date)
        campo = Recusa::Campo::Data;
    return Recusa::information(m_message, campo, titulo);
}

} // namespace corvalis
