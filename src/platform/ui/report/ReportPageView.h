#pragma once

#include <QWidget>

namespace corvalis {

struct ReportPage;

// One page of a report drawn at a zoom, as white paper on the window.
class ReportPageView : public QWidget
{
    Q_OBJECT
public:
    explicit ReportPageView(QWidget *parent = nullptr);

    void setPage(const ReportPage *page, int number, int total, const QSizeF &paperMm);
    void setZoom(qreal zoom);
    qreal zoom() const { return m_zoom; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal dotsPerMm() const;

    const ReportPage *m_page = nullptr;
    int m_number = 0;
    int m_total = 0;
    QSizeF m_paper {210, 297};
    qreal m_zoom = 1.0;
};

} // namespace corvalis
