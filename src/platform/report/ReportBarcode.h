#pragma once

#include <QList>
#include <QRectF>
#include <QString>

namespace corvalis {

// Code 128 bars of a text, made by zint: rectangles in units of the
// symbol's own size (quiet zones included), for any device to scale.
class ReportBarcode
{
public:
    struct Symbol
    {
        QList<QRectF> bars;
        QSizeF size;
        bool isValid() const { return !bars.isEmpty() && size.width() > 0 && size.height() > 0; }
    };

    // An invalid symbol when zint refuses the text.
    static Symbol code128(const QString &text);
};

} // namespace corvalis
