/*
 * Draws one laid-out page item by item through a QPainter, mapping each item's millimetre
 * rectangle to device units with dotsPerMm and origin. Text goes through a font cache that lasts
 * for one call and is keyed by size, bold and italic, with page-number placeholders filled in
 * first. Frames, lines and tick boxes share one thin pen, and barcodes and charts go to their own
 * painters. The painter's state is saved before and restored after, so the caller's pen, font and
 * brush survive.
 */
#include "ReportPagePainter.h"

#include "ReportBarcode.h"
#include "ReportChartPainter.h"
#include "ReportFonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace corvalis {

namespace {

// Vertical alignment is always top; only the horizontal part follows the style.
Qt::Alignment alignmentOf(const ReportStyle &style)
{
    Qt::Alignment a = Qt::AlignTop;
    switch (style.align) {
    case ReportAlign::Left:
        a |= Qt::AlignLeft;
        break;
    case ReportAlign::Center:
        a |= Qt::AlignHCenter;
        break;
    case ReportAlign::Right:
        a |= Qt::AlignRight;
        break;
    }
    return a;
}

} // namespace

QString ReportPagePainter::withPageNumbers(const QString &text, int pageNumber, int totalPages)
{
    QString result = text;
    result.replace(QStringLiteral("[PAGE#]"), QString::number(pageNumber));
    // A total of zero or less reads "?": "[PAGE#]/[TOTALPAGES#]" with page 3 and total 0 gives
    // "3/?".
    result.replace(QStringLiteral("[TOTALPAGES#]"), totalPages > 0 ? QString::number(totalPages) : QStringLiteral("?"));
    return result;
}

void ReportPagePainter::paint(QPainter &painter, const ReportPage &page, int pageNumber, int totalPages,
                              qreal dotsPerMm, const QPointF &origin)
{
    auto toDevice = [&](const QRectF &mm) {
        return QRectF(origin.x() + mm.x() * dotsPerMm, origin.y() + mm.y() * dotsPerMm, mm.width() * dotsPerMm,
                      mm.height() * dotsPerMm);
    };
    // At least one device dot wide, otherwise 0.2 mm: at 600 dpi dotsPerMm is about 23.6 and the
    // pen about 4.7 dots.
    const QPen thin(Qt::black, std::max(1.0, 0.2 * dotsPerMm));

    painter.save();
    // Fonts are few per page; they are made once per style.
    QHash<quint64, QFont> fonts;
    auto fontOf = [&](const ReportStyle &style) -> const QFont & {
        // Size in tenths of a point, shifted past two flag bits: 8 pt bold gives 80 << 2 | 2 =
        // 322. Styles that differ only in alignment, wrap or frame share one cache entry.
        const quint64 key
            = quint64(std::llround(style.size * 10)) << 2 | (style.bold ? 2u : 0u) | (style.italic ? 1u : 0u);
        auto it = fonts.find(key);
        if (it == fonts.end())
            it = fonts.insert(key, ReportFonts::font(style, dotsPerMm));
        return *it;
    };

    for (const PageItem &item : page.items) {
        const QRectF rect = toDevice(item.rect);
        switch (item.kind) {
        case PageItem::Kind::Text: {
            const QFont &font = fontOf(item.style);
            painter.setFont(font);
            painter.setPen(Qt::black);
            const QString text = item.pageNumbers ? withPageNumbers(item.text, pageNumber, totalPages) : item.text;
            if (item.style.wrap) {
                painter.drawText(rect, int(alignmentOf(item.style)) | Qt::TextWordWrap, text);
            } else {
                const QFontMetricsF metrics(font);
                // Single-line text is shortened with an ellipsis to the rectangle's width rather
                // than clipped.
                painter.drawText(rect, int(alignmentOf(item.style)) | Qt::TextSingleLine,
                                 metrics.elidedText(text, Qt::ElideRight, rect.width()));
            }
            break;
        }
        case PageItem::Kind::Frame:
            painter.setPen(thin);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
            break;
        case PageItem::Kind::Line:
            painter.setPen(thin);
            painter.drawLine(rect.topLeft(), rect.bottomRight());
            break;
        // An empty box; any non-empty text crosses it with both diagonals.
        case PageItem::Kind::Tick: {
            painter.setPen(thin);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
            if (!item.text.isEmpty()) {
                painter.drawLine(rect.topLeft(), rect.bottomRight());
                painter.drawLine(rect.topRight(), rect.bottomLeft());
            }
            break;
        }
        case PageItem::Kind::Barcode: {
            const ReportBarcode::Symbol symbol = ReportBarcode::code128(item.text);
            if (!symbol.isValid())
                break;
            // Bars come in the symbol's own units; the two scale factors stretch the whole symbol
            // to fill the rectangle, and an invalid symbol draws nothing.
            const qreal sx = rect.width() / symbol.size.width();
            const qreal sy = rect.height() / symbol.size.height();
            for (const QRectF &bar : symbol.bars) {
                painter.fillRect(
                    QRectF(rect.left() + bar.x() * sx, rect.top() + bar.y() * sy, bar.width() * sx, bar.height() * sy),
                    Qt::black);
            }
            break;
        }
        case PageItem::Kind::Chart:
            if (item.chart)
                ReportChartPainter::paint(painter, *item.chart, rect, dotsPerMm);
            break;
        }
    }
    painter.restore();
}

} // namespace corvalis
