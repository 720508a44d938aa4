/*
 * Factory functions that each set the kind and the fields that kind reads, leaving the rest at
 * their defaults. box, checkBox and barcode start from text, so their place, cell and style are
 * set the same way and only the kind and caption differ.
 */
#include "ReportBand.h"

namespace corvalis {

ReportElement ReportElement::text(const QRectF &rect, const ReportCell &cell, const ReportStyle &style)
{
    ReportElement e;
    e.kind = Kind::Text;
    e.rect = rect;
    e.cell = cell;
    e.style = style;
    return e;
}

ReportElement ReportElement::label(const QRectF &rect, const QString &text, const ReportStyle &style)
{
    // The text is wrapped in a fixed-text cell, so it evaluates to itself.
    return ReportElement::text(rect, ReportCell::text(text), style);
}

ReportElement ReportElement::box(const QRectF &rect, const QString &caption, const ReportCell &cell,
                                 const ReportStyle &style)
{
    ReportElement e = ReportElement::text(rect, cell, style);
    e.kind = Kind::Box;
    e.caption = caption;
    return e;
}

ReportElement ReportElement::checkBox(const QRectF &rect, const QString &label, const ReportCell &mark)
{
    // Tick boxes and barcodes take the default style.
    ReportElement e = ReportElement::text(rect, mark);
    e.kind = Kind::CheckBox;
    e.caption = label;
    return e;
}

ReportElement ReportElement::line(qreal x1, qreal y1, qreal x2, qreal y2)
{
    ReportElement e;
    e.kind = Kind::Line;
    // QRectF built from two points is not normalized, so (x1, y1) stays the top left and (x2, y2)
    // the bottom right even when x2 < x1. For example, line(10, 0, 0, 20) gives width -10 and
    // height 20, which keeps the line's direction.
    e.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
    return e;
}

ReportElement ReportElement::frame(const QRectF &rect)
{
    ReportElement e;
    e.kind = Kind::Frame;
    e.rect = rect;
    return e;
}

ReportElement ReportElement::barcode(const QRectF &rect, const ReportCell &cell)
{
    ReportElement e = ReportElement::text(rect, cell);
    e.kind = Kind::Barcode;
    return e;
}

ReportElement ReportElement::chartOf(const QRectF &rect, std::function<ReportChart(const RowView &)> chart)
{
    ReportElement e;
    e.kind = Kind::Chart;
    e.rect = rect;
    // The cell stays empty, because the chart is computed from the row by this function.
    e.chart = std::move(chart);
    return e;
}

} // namespace corvalis
