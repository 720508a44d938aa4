#include "ModalWindow.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace corvalis {

namespace {

// Ends the loop when the window is hidden (closing hides it) or goes away;
// a window minimised is hidden too, but stays visible, and the loop goes on.
class HideWatcher : public QObject
{
public:
    HideWatcher(QWidget *window, QEventLoop &loop)
        : m_loop(loop)
    {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && !static_cast<QWidget *>(watched)->isVisible())
            m_loop.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop &m_loop;
};

} // namespace

void ModalWindow::exec(QWidget *window)
{
    if (!window)
        return;
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    if (auto *dialog = qobject_cast<QDialog *>(window)) {
        dialog->exec();
        return;
    }
    window->setWindowFlag(Qt::Window);
    window->setWindowModality(Qt::ApplicationModal);
    QPointer<QWidget> alive(window);
    QEventLoop loop;
    HideWatcher watcher(window, loop);
    window->show();
    if (alive && alive->isVisible())
        loop.exec(QEventLoop::DialogExec);
}

void ModalWindow::centre(QWidget *window, QWidget *owner)
{
    const QScreen *screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (window && screen)
        window->move(screen->availableGeometry().center() - window->rect().center());
}

} // namespace corvalis
