/*
 * Drives a ReportLayout one page at a time, appending each page to m_pages. The layout is dropped
 * once it reaches its end or is stopped. Completion is what makes totalPages non-zero.
 */
#include "PreparedReport.h"

#include "ReportText.h"

namespace corvalis {

PreparedReport::PreparedReport(std::shared_ptr<const ReportDocument> document)
    : m_document(std::move(document))
    , m_layout(std::make_unique<ReportLayout>(m_document->definition(), m_document->data()))
{ }

PreparedReport::~PreparedReport() = default;

bool PreparedReport::layOut(int pages)
{
    for (int i = 0; i < pages && !m_complete; ++i) {
        if (m_layout->atEnd()) {
            m_complete = true;
            m_layout.reset();
            break;
        }
        m_pages.append(m_layout->nextPage());
    }
    // Checked again after the loop, so that the call that lays out the last page already answers
    // that no pages remain, without needing one more call to find the end.
    if (!m_complete && m_layout && m_layout->atEnd()) {
        m_complete = true;
        m_layout.reset();
    }
    return !m_complete;
}

void PreparedReport::layOutAll(const std::function<bool(qreal)> &progress)
{
    while (layOut(1)) {
        // The callback runs after each page, and answering false stops and keeps what was laid
        // out.
        if (progress && !progress(this->progress())) {
            stop();
            return;
        }
    }
}

void PreparedReport::stop()
{
    if (m_complete)
        return;
    m_complete = true;
    m_stopped = true;
    m_layout.reset();
}

qreal PreparedReport::progress() const
{
    // Once the layout is gone, whether complete or stopped, progress is 1.
    return m_layout ? m_layout->progress() : 1.0;
}

QString PreparedReport::text() const
{
    return ReportText::render(m_pages, totalPages());
}

} // namespace corvalis
