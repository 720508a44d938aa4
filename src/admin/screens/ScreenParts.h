#pragma once

#include <QString>

#include <initializer_list>

class QBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace corvalis {

// Pieces the administration screens share: the dark title band across the
// top, and the row of buttons at the foot.
class ScreenParts
{
public:
    static QLabel *banner(const QString &text, const QString &objectName, QWidget *parent);
    // A push button that Enter in a field does not press.
    static QPushButton *button(const QString &text, const char *objectName, QWidget *parent);
    // The buttons at the right of a row added to the layout.
    static void buttonRow(QBoxLayout *layout, std::initializer_list<QPushButton *> buttons);
};

} // namespace corvalis
