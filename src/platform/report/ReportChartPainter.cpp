/*
 * Draws a ReportChart into a device rectangle with QPainter, sizing its fonts from dotsPerMm. An
 * optional centred title takes the top of the area. The rest holds either horizontal bars, in a
 * label column, bar space and value column, or a pie with its legend to the right. Colours come
 * from a fixed palette cycled by point index, so bar i, or slice i and its legend swatch, share a
 * colour. Painter state is saved and restored around all drawing.
 */
#include "ReportChartPainter.h"

#include "ReportFonts.h"
#include "ValueFormat.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace corvalis {

QColor ReportChartPainter::color(int index)
{
    static const QColor palette[]
        = {QColor(0x2f, 0x6f, 0xb3), QColor(0xe0, 0x7b, 0x39), QColor(0x4c, 0xa1, 0x4c), QColor(0xc0, 0x3c, 0x3c),
           QColor(0x8a, 0x63, 0xb8), QColor(0x8c, 0x6d, 0x4f), QColor(0xd8, 0x6f, 0xb4), QColor(0x7f, 0x7f, 0x7f),
           QColor(0xb8, 0xb8, 0x2e), QColor(0x2e, 0xb8, 0xc4)};
    // Indexes past the ten colours wrap, so 10 gives the same colour as 0.
    return palette[index % int(std::size(palette))];
}

void ReportChartPainter::paint(QPainter &painter, const ReportChart &chart, const QRectF &rect, qreal dotsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont titleFont = ReportFonts::font(ReportStyle::boldText(9), dotsPerMm);
    const QFont textFont = ReportFonts::font(ReportStyle::normal(7), dotsPerMm);
    QRectF area = rect;
    if (!chart.title.isEmpty()) {
        painter.setFont(titleFont);
        const qreal h = QFontMetricsF(titleFont).lineSpacing();
        painter.drawText(QRectF(area.left(), area.top(), area.width(), h), Qt::AlignHCenter | Qt::AlignVCenter,
                         chart.title);
        // The chart area starts 1.3 title lines lower, which leaves a gap under the title.
        area.setTop(area.top() + h * 1.3);
    }
    painter.setFont(textFont);
    const QFontMetricsF metrics(textFont);
    const qreal lineHeight = metrics.lineSpacing();

    // Negative values count as 0 in the total, so they take no pie share. maximum starts at 0, so
    // if every value is negative it stays 0 and no bar gets a length.
    double total = 0;
    double maximum = 0;
    for (const auto &point : chart.points) {
        total += std::max(0.0, point.second);
        maximum = std::max(maximum, point.second);
    }

    if (chart.kind == ReportChart::Kind::HorizontalBars) {
        // Width 100 gives 32 for labels, 12 for values and 56 for bars.
        const qreal labelWidth = area.width() * 0.32;
        const qreal valueWidth = area.width() * 0.12;
        const qreal barSpace = area.width() - labelWidth - valueWidth;
        // At least 1, so an empty chart does not divide by zero.
        const int count = std::max(1, int(chart.points.size()));
        const qreal slot = std::min(area.height() / count, lineHeight * 2.2);
        qreal y = area.top();
        int i = 0;
        for (const auto &point : chart.points) {
            // The label is one millimetre narrower than its column, which leaves a gap before the
            // axis.
            const QRectF label(area.left(), y, labelWidth - dotsPerMm, slot);
            painter.setPen(Qt::black);
            painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter,
                             metrics.elidedText(point.first, Qt::ElideRight, label.width()));
            // Lengths scale to the largest value: with maximum 8 and bar space 56, a value of 4
            // gets 28. Negative values get 0.
            const qreal length = maximum > 0 ? barSpace * std::max(0.0, point.second) / maximum : 0;
            // The bar fills the middle 70% of its row, with 15% above and below.
            const QRectF bar(area.left() + labelWidth, y + slot * 0.15, length, slot * 0.7);
            painter.fillRect(bar, color(i));
            painter.drawText(QRectF(bar.right() + dotsPerMm, y, valueWidth, slot), Qt::AlignLeft | Qt::AlignVCenter,
                             ValueFormat::number(point.second, chart.decimals));
            y += slot;
            ++i;
        }
        // The axis is at least one device unit wide and runs down to the last row or the area's
        // bottom, whichever is higher.
        painter.setPen(QPen(Qt::black, std::max(1.0, dotsPerMm * 0.2)));
        painter.drawLine(QPointF(area.left() + labelWidth, area.top()),
                         QPointF(area.left() + labelWidth, std::min(y, area.bottom())));
    } else {
        // The diameter is the smaller of the height and half the width, so at least half the width
        // is left for the legend. The pie is centred vertically.
        const qreal diameter = std::min(area.height(), area.width() * 0.5);
        const QRectF pie(area.left(), area.top() + (area.height() - diameter) / 2, diameter, diameter);
        // QPainter angles are sixteenths of a degree, counted counter-clockwise from three
        // o'clock. Starting at 90*16 puts the first slice at twelve o'clock, and the negative
        // spans run clockwise. Values 1 and 3 give spans of -1440 and -4320, which are 90 and 270
        // degrees.
        qreal start = 90 * 16;
        int i = 0;
        for (const auto &point : chart.points) {
            const qreal span = total > 0 ? -360.0 * 16 * std::max(0.0, point.second) / total : 0;
            painter.setBrush(color(i));
            painter.setPen(QPen(Qt::white, std::max(1.0, dotsPerMm * 0.2)));
            // Empty slices are not drawn but still take a colour, so the slices keep their colours
            // in step with the legend.
            if (span != 0)
                painter.drawPie(pie, int(std::lround(start)), int(std::lround(span)));
            // The start is accumulated unrounded and rounded only for drawing, so rounding errors
            // do not build up from slice to slice.
            start += span;
            ++i;
        }
        painter.setPen(Qt::black);
        qreal y = pie.top();
        const qreal legendLeft = pie.right() + 4 * dotsPerMm;
        const qreal legendWidth = area.right() - legendLeft;
        i = 0;
        for (const auto &point : chart.points) {
            const QRectF swatch(legendLeft, y + lineHeight * 0.2, lineHeight * 0.6, lineHeight * 0.6);
            painter.fillRect(swatch, color(i));
            // The share is a percentage with negatives counted as 0: values 1 and 3 give 25 and
            // 75.
            const double share = total > 0 ? std::max(0.0, point.second) * 100.0 / total : 0.0;
            const QString text = QStringLiteral("%1: %2 (%3%)")
                                     .arg(point.first, ValueFormat::number(point.second, chart.decimals),
                                          ValueFormat::number(share, 1));
            const QRectF label(swatch.right() + dotsPerMm, y, legendWidth - swatch.width() - dotsPerMm, lineHeight);
            painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(text, Qt::ElideRight, label.width()));
            // Legend rows sit 1.2 lines apart, starting level with the pie's top.
            y += lineHeight * 1.2;
            ++i;
        }
    }
    painter.restore();
}

} // namespace corvalis
