#pragma once

#include <QString>

namespace corvalis {

// What a new password must be, wherever it is set (the command line, the
// user register, the password screen).
class PasswordPolicy
{
public:
    static constexpr int MinimumLength = 8;
    // The suite's screens take at most twenty characters.
    static constexpr int MaximumLength = 20;

    static const QString TooShort; // the screens' refusal

    static bool isLongEnough(const QString &password) { return password.size() >= MinimumLength; }
};

} // namespace corvalis
