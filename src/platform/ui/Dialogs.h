#pragma once

#include <QString>

class QWidget;

namespace corvalis {

struct Recusa;

// Every message the user sees goes through here. The program installs the
// message-box implementation; tests install DialogRecorder, which captures
// what would be shown and answers questions from a script, so no modal box
// ever blocks a test.
class Dialogs
{
public:
    enum class Icon { Information, Warning, Error, Question };
    enum class Answer { Yes, No };

    virtual ~Dialogs() = default;

    virtual void show(Icon icon, const QString &text, const QString &title, QWidget *parent) = 0;
    // A Yes/No question; defaultAnswer is the button that Enter presses.
    virtual Answer ask(const QString &text, const QString &title, Answer defaultAnswer, QWidget *parent, Icon icon) = 0;

    // The implementation in use (the message boxes unless one was installed).
    static Dialogs &instance();
    // Installs another implementation; returns the previous one. Not owned.
    static Dialogs *install(Dialogs *dialogs);

    // Shortcuts with the program's usual titles.
    static void information(const QString &text, const QString &title = {}, QWidget *parent = nullptr);
    static void warning(const QString &text, const QString &title = {}, QWidget *parent = nullptr);
    static void error(const QString &text, const QString &title = {}, QWidget *parent = nullptr);
    static bool question(const QString &text, const QString &title = {}, QWidget *parent = nullptr,
                         Answer defaultAnswer = Answer::Yes, Icon icon = Icon::Question);
    // Tells a refusal of an operation in its own kind of box and title (the
    // screen then puts the focus on the refusal's field).
    static void recusa(const Recusa &recusa, QWidget *parent = nullptr);
};

// The real message boxes.
class MessageBoxDialogs : public Dialogs
{
public:
    void show(Icon icon, const QString &text, const QString &title, QWidget *parent) override;
    Answer ask(const QString &text, const QString &title, Answer defaultAnswer, QWidget *parent, Icon icon) override;
};

} // namespace corvalis
