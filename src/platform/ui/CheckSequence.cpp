/*
 * Collects a screen's validation checks and runs them in the order they were added until one
 * fails. failIf, problem and custom each append a check with its focus widget, icon and title, and
 * return the sequence so calls can be chained. run either shows the failing check's message
 * through Dialogs or, for a custom check, relies on the check having told the user itself. It then
 * passes the check's widget to focus, which turns every tab page on the way up and selects the
 * field's text.
 */
#include "CheckSequence.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QTabWidget>

namespace corvalis {

CheckSequence::CheckSequence(QWidget *parent, const QString &title, Dialogs::Icon icon)
    : m_parent(parent)
    , m_title(title)
    , m_icon(icon)
{ }

CheckSequence &CheckSequence::failIf(std::function<bool()> fails, const QString &message, QWidget *focus)
{
    // Uses the icon and title given to the sequence.
    return failIf(std::move(fails), message, focus, m_icon, m_title);
}

CheckSequence &CheckSequence::failIf(std::function<bool()> fails, const QString &message, QWidget *focus,
                                     Dialogs::Icon icon, const QString &title)
{
    Check check;
    // The condition is wrapped as a message producer, so run handles failIf and problem checks the
    // same way: a message when the check fails, empty text when it passes.
    check.message = [fails = std::move(fails), message] { return fails() ? message : QString(); };
    check.focus = focus;
    check.icon = icon;
    check.title = title;
    m_checks << check;
    return *this;
}

CheckSequence &CheckSequence::problem(std::function<QString()> message, QWidget *focus)
{
    Check check;
    check.message = std::move(message);
    check.focus = focus;
    check.icon = m_icon;
    check.title = m_title;
    m_checks << check;
    return *this;
}

CheckSequence &CheckSequence::custom(std::function<bool()> passes, QWidget *focus)
{
    Check check;
    // A custom check has no message function and no title; run tests custom first, so message is
    // never called for it.
    check.custom = std::move(passes);
    check.focus = focus;
    check.icon = m_icon;
    m_checks << check;
    return *this;
}

bool CheckSequence::run() const
{
    for (const Check &check : m_checks) {
        if (check.custom) {
            if (check.custom())
                continue;
            focus(check.focus);
            return false;
        }
        const QString message = check.message();
        if (message.isEmpty())
            continue;
        // Question has no box of its own here and is shown as information.
        switch (check.icon) {
        case Dialogs::Icon::Information:
        case Dialogs::Icon::Question:
            Dialogs::information(message, check.title, m_parent);
            break;
        case Dialogs::Icon::Warning:
            Dialogs::warning(message, check.title, m_parent);
            break;
        case Dialogs::Icon::Error:
            Dialogs::error(message, check.title, m_parent);
            break;
        }
        // The focus moves only after the message has been shown.
        focus(check.focus);
        return false;
    }
    return true;
}

void CheckSequence::focus(QWidget *widget)
{
    if (!widget)
        return;
    // The page of every tab widget on the way up shows the field.
    for (QWidget *child = widget, *up = widget->parentWidget(); up; child = up, up = up->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(up)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->widget(i) == child || tabs->widget(i)->isAncestorOf(widget))
                    tabs->setCurrentIndex(i);
            }
        }
    }
    // A widget that hands its focus to a proxy gets the proxy focused. Line edits and spin boxes
    // get all their text selected, so typing replaces it.
    QWidget *target = widget->focusProxy() ? widget->focusProxy() : widget;
    target->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(target))
        edit->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(target))
        spin->selectAll();
}

} // namespace corvalis
