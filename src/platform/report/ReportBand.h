#pragma once

#include "ReportCell.h"
#include "ReportChart.h"
#include "ReportStyle.h"

#include <QList>
#include <QRectF>

#include <functional>

namespace corvalis {

// One thing placed in a band, at a place given in millimetres from the
// band's top left corner (the left page margin).
struct ReportElement
{
    enum class Kind {
        Text, // the cell's text
        Box, // a numbered form box: a frame, its small caption and the cell's text
        CheckBox, // a tick box, marked when the cell's text is not empty, with its label
        Line, // from the top left to the bottom right corner of the place
        Frame, // an empty frame
        Barcode, // Code 128 of the cell's text
        Chart, // the chart the function gives
    };

    Kind kind = Kind::Text;
    QRectF rect;
    ReportCell cell;
    QString caption; // of boxes and tick boxes
    ReportStyle style;
    std::function<ReportChart(const RowView &)> chart;
    std::function<bool(const RowView &)> visible; // always when not set

    static ReportElement text(const QRectF &rect, const ReportCell &cell, const ReportStyle &style = {});
    static ReportElement label(const QRectF &rect, const QString &text, const ReportStyle &style = {});
    static ReportElement box(const QRectF &rect, const QString &caption, const ReportCell &cell,
                             const ReportStyle &style = {});
    static ReportElement checkBox(const QRectF &rect, const QString &label, const ReportCell &mark);
    static ReportElement line(qreal x1, qreal y1, qreal x2, qreal y2);
    static ReportElement frame(const QRectF &rect);
    static ReportElement barcode(const QRectF &rect, const ReportCell &cell);
    static ReportElement chartOf(const QRectF &rect, std::function<ReportChart(const RowView &)> chart);

    ReportElement &onlyWhen(std::function<bool(const RowView &)> condition)
    {
        visible = std::move(condition);
        return *this;
    }
};

// A horizontal strip of the page laid out as one piece: a form block, a
// group header, a detail row. It grows when a wrapping text needs more
// room than its height.
struct ReportBand
{
    QString tag; // names the band in the text rendering
    qreal height = 5;
    QList<ReportElement> elements;
    std::function<bool(const RowView &)> visible; // always when not set

    ReportBand() = default;
    ReportBand(const QString &bandTag, qreal bandHeight, QList<ReportElement> bandElements = {})
        : tag(bandTag)
        , height(bandHeight)
        , elements(std::move(bandElements))
    { }

    ReportBand &add(const ReportElement &element)
    {
        elements.append(element);
        return *this;
    }
};

} // namespace corvalis
