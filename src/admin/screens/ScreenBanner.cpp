/*
 * Builds the bold, centred title label with a filled background and white text, the same band that
 * ScreenParts::banner builds; the given parent owns the returned label.
 */
#include "ScreenBanner.h"

#include <QLabel>

namespace corvalis {

QLabel *screenBanner(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(6);
    // Without auto-fill the label would not paint the Window colour set below behind its text.
    label->setAutoFillBackground(true);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(0x1f, 0x3a, 0x60));
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

} // namespace corvalis
