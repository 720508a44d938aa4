/*
 * Paints the program icon at five sizes into one QIcon, so each window or dialog can take the size
 * closest to what it needs.
 */
#include "ApplicationIcon.h"

#include <QPainter>
#include <QPixmap>

namespace corvalis {

QIcon ApplicationIcon::icon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x2f, 0x6e, 0x94));
        // The corner radius is a sixth of the side, and each bar of the cross is 22% of the side
        // wide and 64% long, centred. At 32 pixels each bar is 7.04 wide and 20.48 long, starting
        // at 5.76, with its width placed at 12.48.
        const qreal radius = size / 6.0;
        painter.drawRoundedRect(QRectF(0, 0, size, size), radius, radius);
        painter.setBrush(Qt::white);
        const qreal arm = size * 0.22;
        const qreal length = size * 0.64;
        const qreal start = (size - length) / 2;
        const qreal middle = (size - arm) / 2;
        painter.drawRect(QRectF(middle, start, arm, length));
        painter.drawRect(QRectF(start, middle, length, arm));
        // The painter is ended before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace corvalis
