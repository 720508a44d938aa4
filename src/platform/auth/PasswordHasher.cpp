/*
 * Hashes and checks passwords with libsodium's Argon2id string API, initialising the library once
 * per process before any use.
 */
#include "PasswordHasher.h"

#include <sodium.h>

#include <stdexcept>

namespace corvalis {

namespace {

void ensureSodium()
{
    // Runs once, and sodium_init answers 1 when it was already initialised, so only a negative
    // result counts as failure. That failure is kept and thrown again on every later call.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString PasswordHasher::hash(const QString &password)
{
    ensureSodium();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0) {
        throw std::runtime_error("out of memory while hashing a password");
    }
    return QString::fromLatin1(out);
}

bool PasswordHasher::verify(const QString &password, const QString &storedHash)
{
    ensureSodium();
    // Text that is not an Argon2id hash is refused without calling libsodium.
    if (!isHash(storedHash))
        return false;
    const QByteArray stored = storedHash.trimmed().toLatin1();
    const QByteArray bytes = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size()))
        == 0;
}

bool PasswordHasher::isHash(const QString &stored)
{
    return stored.trimmed().startsWith(u"$argon2id$");
}

void PasswordHasher::burnVerification(const QString &password)
{
    // The dummy hash is made on the first call only, so every later call costs one verification.
    static const QString dummy = hash(QStringLiteral("corvalis-dummy-password"));
    verify(password, dummy);
}

} // namespace corvalis
