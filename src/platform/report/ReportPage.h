#pragma once

#include "ReportChart.h"
#include "ReportStyle.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

namespace corvalis {

// One thing to draw on a laid-out page, in millimetres from the page's top
// left corner.
struct PageItem
{
    enum class Kind : quint8 { Text, Frame, Line, Barcode, Chart, Tick };

    Kind kind = Kind::Text;
    bool pageNumbers = false; // the text holds [PAGE#] or [TOTALPAGES#]
    ReportStyle style;
    QRectF rect;
    QString text;
    std::shared_ptr<const ReportChart> chart;
};

// A laid-out page: what to draw, and one line of text per band for the
// text rendering.
struct ReportPage
{
    QList<PageItem> items;
    QStringList lines;
};

} // namespace corvalis
