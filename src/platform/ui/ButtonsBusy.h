#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace corvalis {

// While a step runs: the hourglass cursor, and the step's buttons disabled.
// Both are restored when the guard goes out of scope, whatever happens.
class ButtonsBusy
{
public:
    explicit ButtonsBusy(const QList<QWidget *> &buttons);
    ~ButtonsBusy();
    ButtonsBusy(const ButtonsBusy &) = delete;
    ButtonsBusy &operator=(const ButtonsBusy &) = delete;

private:
    QList<QPointer<QWidget>> m_buttons;
    QList<bool> m_wasEnabled;
};

} // namespace corvalis
