#pragma once

class QWidget;

namespace corvalis {

// Shows a screen as a modal window of its own over the program and returns
// when it is closed: a dialog runs its own loop, any other widget gets one
// here. The caller keeps ownership (the window is not deleted on close).
class ModalWindow
{
public:
    static void exec(QWidget *window);
    // The window centred on the screen of the owner (the primary one without).
    static void centre(QWidget *window, QWidget *owner = nullptr);
};

} // namespace corvalis
