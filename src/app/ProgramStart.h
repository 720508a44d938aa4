#pragma once

#include <QStringList>

namespace corvalis {

// The program from start to end: single-copy guard, settings, connection,
// login, main window, message loop. Answers the process exit code.
//
// Options (for administrators and automation; no password is ever taken
// from the command line):
//   --close-all        ask the running copy to close every screen and end
//   --user NAME        log in as NAME, reading the password from standard input
//   --exit-when-ready  end as soon as the main window is shown (start-up timing)
class ProgramStart
{
public:
    enum ExitCode { Ok = 0, SecondCopy = 1, Settings = 2, Connection = 3, Login = 4 };

    static int run(int &argc, char **argv);

    // The application's names. No display name: the window manager would
    // add it to every window and box title, cutting the screen's own.
    static void nameApplication();
};

} // namespace corvalis
