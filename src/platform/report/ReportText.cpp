/*
 * Turns laid-out pages into plain text, each page headed by its number and the total, or "?" when
 * the total is unknown; the document form lays every page out first.
 */
#include "ReportText.h"

#include "PreparedReport.h"
#include "ReportPagePainter.h"

namespace corvalis {

QString ReportText::render(const QList<ReportPage> &pages, int totalPages)
{
    QString text;
    for (int i = 0; i < pages.size(); ++i) {
        text += QStringLiteral("--- página %1 de %2 ---\n")
                    .arg(i + 1)
                    .arg(totalPages > 0 ? QString::number(totalPages) : QStringLiteral("?"));
        for (const QString &line : pages.at(i).lines)
            text += ReportPagePainter::withPageNumbers(line, i + 1, totalPages) + u'\n';
    }
    return text;
}

QString ReportText::render(const std::shared_ptr<const ReportDocument> &document)
{
    PreparedReport prepared(document);
    prepared.layOutAll();
    return prepared.text();
}

} // namespace corvalis
