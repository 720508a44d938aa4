/*
 * Holds the refusal text shown when a password is shorter than MinimumLength.
 */
#include "PasswordPolicy.h"

namespace corvalis {

const QString PasswordPolicy::TooShort
    = QStringLiteral("A senha informada deve conter no mínimo oito (8) caracteres, verifique!");

} // namespace corvalis
