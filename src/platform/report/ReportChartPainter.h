#pragma once

#include "ReportChart.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace corvalis {

// Draws a chart with QPainter inside a place of the page: horizontal bars
// with their labels and values, or a pie with its legend. The engine draws
// its charts itself so that a report renders the same on screen, on paper
// and in a PDF made without a display (corvalis-admin).
class ReportChartPainter
{
public:
    // `dotsPerMm` sizes the texts; `rect` is in device units.
    static void paint(QPainter &painter, const ReportChart &chart, const QRectF &rect, qreal dotsPerMm);

    static QColor color(int index);
};

} // namespace corvalis
