#pragma once

#include "services/Recusa.h"

#include <QString>

#include <optional>

namespace corvalis {

class Connection;

// The connected user changes his own password. The stored password is an
// Argon2id hash: it is checked, never read back or shown.
class PasswordChange
{
public:
    // Which field a refusal sends the focus to.
    enum class Field { Current, New, Repeated };

    struct Refusal
    {
        QString message;
        Field field = Field::Current;
        bool clearNew = false; // both new-password fields are emptied
    };

    static const QString WrongCurrent; // "A senha informada não coincide com a senha atual, verifique!"

    PasswordChange(Connection &connection, int userCode);

    QString userName();
    bool hasPassword();
    bool isCurrent(const QString &typed);

    // The checks of "Alterar", in order; empty when the change may be made.
    std::optional<Refusal> check(const QString &current, const QString &typed, const QString &repeated);
    // Checks again and stores the new password's hash in one transaction
    // with its log entry. Throws OperacaoRecusada (nothing written).
    void confirm(const QString &current, const QString &typed, const QString &repeated);

private:
    Connection &m_connection;
    int m_userCode;
};

} // namespace corvalis
