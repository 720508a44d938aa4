#pragma once

#include "ReportPage.h"

class QPainter;

namespace corvalis {

// Draws a laid-out page on any device (PDF writer, printer, preview image):
// `dotsPerMm` maps the page's millimetres to the device, `origin` is where
// the page's top left corner lands.
class ReportPagePainter
{
public:
    static void paint(QPainter &painter, const ReportPage &page, int pageNumber, int totalPages, qreal dotsPerMm,
                      const QPointF &origin = {});

    // The page numbers written into a text: [PAGE#] and [TOTALPAGES#]; an
    // unknown total (a preview still laying pages out) reads "?".
    static QString withPageNumbers(const QString &text, int pageNumber, int totalPages);
};

} // namespace corvalis
