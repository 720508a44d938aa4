/*
 * Writes reports to PDF at 600 dpi on pages without device margins, either laying the document out
 * as it goes or from pages already laid out. It also paints prepared pages on any paged device for
 * printing. Both writers share prepareWriter and draw every page through ReportPagePainter, and
 * failures surface as ReportError.
 */
#include "ReportPdf.h"

#include "PreparedReport.h"
#include "ReportDocument.h"
#include "ReportError.h"
#include "ReportLayout.h"
#include "ReportPagePainter.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

namespace corvalis {

namespace {

constexpr int PdfResolution = 600;

void prepareWriter(QPdfWriter &writer, const ReportDocument &document)
{
    const QPageLayout &layout = document.definition().pageLayout;
    // The layout places the margins itself: the device draws from the paper's corner.
    writer.setPageLayout(QPageLayout(layout.pageSize(), layout.orientation(), QMarginsF(0, 0, 0, 0)));
    writer.setResolution(PdfResolution);
    writer.setTitle(document.definition().title);
    writer.setCreator(QStringLiteral("Corvalis Internação"));
}

ReportError cannotWrite(const QString &path)
{
    return ReportError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path));
}

} // namespace

int ReportPdf::write(const std::shared_ptr<const ReportDocument> &document, const QString &path,
                     const Progress &progress)
{
    int total = 0;
    {
        ReportLayout counting(document->definition(), document->data());
        while (!counting.atEnd()) {
            counting.nextPage();
            // The counting pass reports progress from 0 to 0.5; stopping here returns before any
            // file is created.
            if (progress && !progress(counting.progress() / 2))
                return 0;
        }
        total = counting.pagesLaidOut();
    }

    bool stopped = false;
    {
        QPdfWriter writer(path);
        prepareWriter(writer, *document);
        QPainter painter;
        if (!painter.begin(&writer))
            throw cannotWrite(path);
        // 600 / 25.4 gives about 23.6 dots per millimetre.
        const qreal dotsPerMm = writer.resolution() / 25.4;
        ReportLayout layout(document->definition(), document->data());
        int number = 0;
        while (!layout.atEnd()) {
            const ReportPage page = layout.nextPage();
            // The writer opens on its first page, so a new page is asked for only from the second
            // one on.
            if (number > 0)
                writer.newPage();
            ++number;
            ReportPagePainter::paint(painter, page, number, total, dotsPerMm);
            // The drawing pass reports 0.5 to 1, and page numbers use the total counted in the
            // first pass.
            if (progress && !progress(0.5 + layout.progress() / 2)) {
                stopped = true;
                break;
            }
        }
        if (!painter.end())
            throw cannotWrite(path);
    }
    if (stopped) {
        // Removal comes after the writer's block has closed, so the painter has ended and the
        // writer is gone.
        QFile::remove(path);
        return 0;
    }
    return total;
}

int ReportPdf::write(const PreparedReport &prepared, const QString &path)
{
    QPdfWriter writer(path);
    prepareWriter(writer, prepared.document());
    try {
        paint(writer, prepared);
    } catch (const ReportError &) {
        // Any failure while painting is answered with an error naming the file's path instead.
        throw cannotWrite(path);
    }
    return int(prepared.pages().size());
}

void ReportPdf::paint(QPagedPaintDevice &device, const PreparedReport &prepared, int copies, int from, int to)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão do relatório."));
    const qreal dotsPerMm = device.logicalDpiX() / 25.4;
    // Uses the prepared total when it is known, else the count of pages laid out so far.
    const int total = prepared.totalPages() > 0 ? prepared.totalPages() : int(prepared.pages().size());
    const int first = from > 0 ? from : 1;
    // Zero means the whole range, and `to` is capped at the pages held: with 5 pages, from 2 and
    // to 0 print pages 2 to 5. Copies below one still print once, and each copy repeats the range
    // in order.
    const int last = to > 0 ? std::min(to, int(prepared.pages().size())) : int(prepared.pages().size());
    bool firstPage = true;
    for (int copy = 0; copy < std::max(1, copies); ++copy) {
        for (int n = first; n <= last; ++n) {
            if (!firstPage)
                device.newPage();
            firstPage = false;
            ReportPagePainter::paint(painter, prepared.pages().at(n - 1), n, total, dotsPerMm);
        }
    }
    if (!painter.end())
        throw ReportError(QStringLiteral("Não foi possível concluir a impressão do relatório."));
}

} // namespace corvalis
