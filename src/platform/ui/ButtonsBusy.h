#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace corvalis {

// While a step runs: the hourglass cursor, and the step's buttons disabled.
// Both are restored when the guard goes out of scope, whatever happens.
class ButtonsBusy
{
public:
    explicit ButtonsBusy(const QList<QWidget *> &buttons);
    // For a screen whose step changes what its buttons may do (a record
    // loaded, a new one begun): `restored` runs after the buttons are back,
    // so what the screen decides wins over what they were.
    ButtonsBusy(const QList<QWidget *> &buttons, std::function<void()> restored);
    ~ButtonsBusy();
    ButtonsBusy(const ButtonsBusy &) = delete;
    ButtonsBusy &operator=(const ButtonsBusy &) = delete;

private:
    QList<QPointer<QWidget>> m_buttons;
    QList<bool> m_wasEnabled;
    std::function<void()> m_restored;
};

} // namespace corvalis
