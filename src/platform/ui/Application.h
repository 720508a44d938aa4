#pragma once

#include <QApplication>

namespace corvalis {

// The application object. Errors that escape a screen's handler (a database
// failure inside an operation, for instance) end here: the user is told what
// failed and the program goes on, with the screen's buttons and cursor
// already restored by the screen's own guards.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Portuguese (Brazil) for numbers, dates and Qt's own buttons and dialogs.
    static void loadPortuguese();

    // Reports an exception the way the default handler does.
    static void reportException(const std::exception &error);
};

} // namespace corvalis
