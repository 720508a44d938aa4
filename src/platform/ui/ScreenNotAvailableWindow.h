#pragma once

#include <QWidget>

namespace corvalis {

// Shown in place of a screen this build does not have yet: says so, names
// the screen, and nothing else.
class ScreenNotAvailableWindow : public QWidget
{
    Q_OBJECT
public:
    ScreenNotAvailableWindow(const QString &caption, const QString &className, QWidget *parent = nullptr);

    static QString message(const QString &caption);
};

} // namespace corvalis
