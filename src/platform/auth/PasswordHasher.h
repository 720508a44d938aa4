#pragma once

#include <QString>

namespace corvalis {

// Argon2id password hashes (libsodium), in the self-describing "$argon2id$..."
// text form, so that the cost can be raised later without breaking old hashes.
class PasswordHasher
{
public:
    // Interactive cost: about a tenth of a second and 64 MiB per hash.
    static QString hash(const QString &password);
    static bool verify(const QString &password, const QString &storedHash);
    // True when the stored text is a hash this class made.
    static bool isHash(const QString &stored);
    // Spends the same effort as verify() on a missing user, so the time a
    // refusal takes does not tell whether the user exists.
    static void burnVerification(const QString &password);
};

} // namespace corvalis
