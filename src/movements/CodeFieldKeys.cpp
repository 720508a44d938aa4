/*
 * An event filter on a code field. It turns F6 into the search, and Enter or a real loss of focus
 * into the load. Each call runs inside the error boundary of the field's window.
 */
#include "CodeFieldKeys.h"

#include "ui/ErrorBoundary.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace corvalis {

CodeFieldKeys::CodeFieldKeys(QLineEdit *field, std::function<void()> pesquisar, std::function<void()> sair)
    : QObject(field)
{
    // The field's own keys are handlers like a button's: inside the boundary.
    m_pesquisar = [field, handler = std::move(pesquisar)] { ErrorBoundary::run(field->window(), handler); };
    // Without a sair handler, Enter and focus loss pass through untouched.
    if (sair)
        m_sair = [field, handler = std::move(sair)] { ErrorBoundary::run(field->window(), handler); };
    field->installEventFilter(this);
}

bool CodeFieldKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // F6 with any modifier is left to the field.
        if (key->key() == Qt::Key_F6 && key->modifiers() == Qt::NoModifier) {
            m_pesquisar();
            return true;
        }
        if (m_sair && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            m_sair();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && m_sair) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Losing focus to a popup or to another window does not load.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            m_sair();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace corvalis
