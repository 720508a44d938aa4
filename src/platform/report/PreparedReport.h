#pragma once

#include "ReportDocument.h"
#include "ReportLayout.h"

#include <memory>

namespace corvalis {

// A report laid out page by page and kept, for the preview (which shows the
// first pages while the next are laid out), printing and the text
// rendering. The total of pages is known once it is complete.
class PreparedReport
{
public:
    explicit PreparedReport(std::shared_ptr<const ReportDocument> document);
    ~PreparedReport();

    // Lays out up to `pages` more pages; answers whether pages remain.
    bool layOut(int pages);
    // Lays out every page; `progress` may answer false to stop.
    void layOutAll(const std::function<bool(qreal)> &progress = {});
    bool isComplete() const { return m_complete; }
    // Stops laying out: what is laid out is all there is.
    void stop();
    bool wasStopped() const { return m_stopped; }
    qreal progress() const;

    const ReportDocument &document() const { return *m_document; }
    std::shared_ptr<const ReportDocument> sharedDocument() const { return m_document; }
    const QList<ReportPage> &pages() const { return m_pages; }
    // The total to print on the pages: 0 (unknown) until complete.
    int totalPages() const { return m_complete ? int(m_pages.size()) : 0; }

    // One line per band, pages marked: what a test compares.
    QString text() const;

private:
    std::shared_ptr<const ReportDocument> m_document;
    std::unique_ptr<ReportLayout> m_layout;
    QList<ReportPage> m_pages;
    bool m_complete = false;
    bool m_stopped = false;
};

} // namespace corvalis
