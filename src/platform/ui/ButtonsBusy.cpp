/*
 * Shows the wait cursor and disables the given buttons for the guard's lifetime, then restores
 * each button's own enabled state and calls the optional callback.
 */
#include "ButtonsBusy.h"

#include <QApplication>

namespace corvalis {

ButtonsBusy::ButtonsBusy(const QList<QWidget *> &buttons)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (QWidget *button : buttons) {
        m_buttons << button;
        // A null entry is stored as false, so the buttons list and the states list stay aligned by
        // index.
        m_wasEnabled << (button && button->isEnabled());
        if (button)
            button->setEnabled(false);
    }
}

ButtonsBusy::ButtonsBusy(const QList<QWidget *> &buttons, std::function<void()> restored)
    : ButtonsBusy(buttons)
{
    m_restored = std::move(restored);
}

ButtonsBusy::~ButtonsBusy()
{
    // QPointer skips buttons deleted in the meantime, and the cursor is restored once, matching
    // the one override set in the constructor.
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons.at(i))
            m_buttons.at(i)->setEnabled(m_wasEnabled.at(i));
    }
    QApplication::restoreOverrideCursor();
    if (m_restored)
        m_restored();
}

} // namespace corvalis
