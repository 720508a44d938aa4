#pragma once

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace corvalis::test {

// A widget of the screen by object name; the test stops when it is missing.
template<typename T = QWidget> T *child(QWidget *screen, const char *name)
{
    T *found = screen->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s on the screen", name);
    return found;
}

inline void click(QWidget *screen, const char *button)
{
    child<QPushButton>(screen, button)->click();
}

// Shows the screen as the active window, so focus moves as for a user.
inline void showActive(QWidget *screen)
{
    screen->show();
    QApplication::setActiveWindow(screen);
    QVERIFY(QTest::qWaitForWindowActive(screen));
}

// The object name of the focused widget; a lookup's code field answers
// with the lookup's name.
inline QString focused()
{
    QWidget *w = QApplication::focusWidget();
    if (!w)
        return QStringLiteral("<nenhum>");
    if (w->objectName() == u"edtCodigo" && w->parentWidget())
        return w->parentWidget()->objectName();
    return w->objectName();
}

} // namespace corvalis::test
