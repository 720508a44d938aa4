/*
 * Reads a password line from standard input, switching terminal echo off while it is typed. It
 * keeps a single QTextStream over stdin for the whole process. read() chooses between a plain
 * one-line read for pipes or --password-stdin and an echo-free prompt on stderr, optionally typed
 * twice. Every failure comes back as an empty string, with the reason in *error when a pointer is
 * given.
 */
#include "PasswordPrompt.h"

#include <QTextStream>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace corvalis {

namespace {

// One stream for the whole process: a stream reads ahead, so a second one
// would never see the lines the first had already taken.
QTextStream &standardInput()
{
    static QTextStream in(stdin);
    return in;
}

QString readLine(bool echo)
{
    termios saved {};
    // Echo is handled only when stdin is a terminal whose attributes could be read; otherwise the
    // line is read as is.
    const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (tty && !echo) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    const QString line = standardInput().readLine();
    if (tty && !echo) {
        // The saved attributes are restored, and a newline is written to stderr because the user's
        // Enter was not echoed.
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fputs("\n", stderr);
    }
    return line;
}

} // namespace

QString PasswordPrompt::read(const QString &prompt, bool confirm, bool fromStdin, QString *error)
{
    // For piped input or --password-stdin, one line is read with no prompt and no confirmation. An
    // empty line sets the error but is still returned, and it is empty.
    const bool terminal = isatty(STDIN_FILENO) && !fromStdin;
    if (!terminal) {
        const QString line = readLine(true);
        if (line.isEmpty() && error)
            *error = QStringLiteral("Nenhuma senha foi recebida pela entrada padrão.");
        return line;
    }
    // The prompt goes to stderr, keeping stdout for the command's own output.
    std::fputs(qPrintable(prompt + QStringLiteral(": ")), stderr);
    const QString first = readLine(false);
    if (first.isEmpty()) {
        if (error)
            *error = QStringLiteral("A senha não pode ser vazia.");
        return {};
    }
    if (confirm) {
        std::fputs("Repita a senha: ", stderr);
        // A mismatch returns empty, which callers treat as no password.
        if (readLine(false) != first) {
            if (error)
                *error = QStringLiteral("As senhas informadas não coincidem.");
            return {};
        }
    }
    return first;
}

} // namespace corvalis
