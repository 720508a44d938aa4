/*
 * Draws one report page as white paper with a shadow on a dark background. The paper's size comes
 * from its millimetres, the screen's logical DPI and the zoom, and the page's contents are drawn
 * by ReportPagePainter.
 */
#include "ReportPageView.h"

#include "ReportPage.h"
#include "ReportPagePainter.h"

#include <QPainter>

namespace corvalis {

namespace {

// The margin in pixels around the paper on each side, added twice into each dimension of sizeHint.
constexpr int Border = 12;

} // namespace

ReportPageView::ReportPageView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pgPagina"));
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
}

qreal ReportPageView::dotsPerMm() const
{
    // At 96 logical dpi and zoom 1.0 this gives 96 / 25.4 ≈ 3.78 pixels per millimetre, so the
    // default 210 mm width becomes about 793 pixels.
    return logicalDpiX() / 25.4 * m_zoom;
}

void ReportPageView::setPage(const ReportPage *page, int number, int total, const QSizeF &paperMm)
{
    m_page = page;
    m_number = number;
    m_total = total;
    // Geometry is recomputed only when the paper size changes, so moving between pages of one size
    // only repaints.
    if (paperMm != m_paper) {
        m_paper = paperMm;
        updateGeometry();
        adjustSize();
    }
    update();
}

void ReportPageView::setZoom(qreal zoom)
{
    m_zoom = zoom;
    updateGeometry();
    adjustSize();
    update();
}

QSize ReportPageView::sizeHint() const
{
    return QSize(int(m_paper.width() * dotsPerMm()) + 2 * Border, int(m_paper.height() * dotsPerMm()) + 2 * Border);
}

void ReportPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF paper(Border, Border, m_paper.width() * dotsPerMm(), m_paper.height() * dotsPerMm());
    // A translucent black copy offset 3 pixels right and down serves as the shadow; with no page
    // set, the blank paper is still drawn.
    painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 90));
    painter.fillRect(paper, Qt::white);
    if (!m_page)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    ReportPagePainter::paint(painter, *m_page, m_number, m_total, dotsPerMm(), paper.topLeft());
}

} // namespace corvalis
