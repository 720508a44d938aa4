#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace corvalis::test {

// Drives the next modal window (a search list opened by F6, for instance):
// once it is showing, runs the step on it. The step usually picks a row or
// presses Esc, which ends the window's event loop.
inline void onNextModal(std::function<void(QWidget *)> step)
{
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, step] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        step(modal);
    });
    poll->start();
}

} // namespace corvalis::test
