#pragma once

#include <QString>

namespace corvalis {

// Reads a password for the command-line tools: from standard input (one
// line) when it is not a terminal or when asked, else from the terminal
// without echo, typed twice when it is a new password.
class PasswordPrompt
{
public:
    static QString read(const QString &prompt, bool confirm, bool fromStdin, QString *error);
};

} // namespace corvalis
