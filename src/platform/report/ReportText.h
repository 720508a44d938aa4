#pragma once

#include "ReportPage.h"

#include <memory>

namespace corvalis {

class ReportDocument;

// The text rendering of a report: one line per band, each page opened by
// "--- página n de m ---". Tests compare it instead of pictures.
class ReportText
{
public:
    static QString render(const QList<ReportPage> &pages, int totalPages);
    static QString render(const std::shared_ptr<const ReportDocument> &document);
};

} // namespace corvalis
