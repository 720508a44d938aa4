#pragma once

#include <QString>

#include <functional>
#include <memory>

class QPagedPaintDevice;

namespace corvalis {

class PreparedReport;
class ReportDocument;

// PDF files of reports (QPdfWriter, 600 dpi, the report's page size).
class ReportPdf
{
public:
    using Progress = std::function<bool(qreal)>; // answers false to stop

    // Lays the report out twice, the first time only to count its pages,
    // and draws each page of the second as soon as it is laid out: memory
    // stays that of the rows, however many pages. Answers the page count;
    // a stopped report leaves no file. Throws ReportError.
    static int write(const std::shared_ptr<const ReportDocument> &document, const QString &path,
                     const Progress &progress = {});
    // The pages of a report already laid out (the preview's export).
    static int write(const PreparedReport &prepared, const QString &path);

    // Draws the laid-out pages on a paged device already set to the
    // report's page layout (printer or PDF writer), from page `from` to
    // page `to` (1-based, inclusive; 0 for all).
    static void paint(QPagedPaintDevice &device, const PreparedReport &prepared, int copies = 1, int from = 0,
                      int to = 0);
};

} // namespace corvalis
