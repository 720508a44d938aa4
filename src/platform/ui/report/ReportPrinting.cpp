/*
 * Prints a report on the workstation's printer in a fixed order. The whole report is laid out
 * first under a window-modal progress dialog, then the printer is set to the report's paper with
 * no margins, and then the laid-out pages are painted through ReportPdf. layOut and the printer
 * overload of print can also be called on their own by callers that chose the printer themselves.
 */
#include "ReportPrinting.h"

#include "PreparedReport.h"
#include "ReportError.h"
#include "ReportPdf.h"

#include <QApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>

namespace corvalis {

bool ReportPrinting::layOut(PreparedReport &prepared, QWidget *parent)
{
    // When the report is already laid out, no dialog is shown, and the answer is whether that
    // earlier layout was stopped.
    if (prepared.isComplete())
        return !prepared.wasStopped();
    QProgressDialog progress(QStringLiteral("Preparando o relatório..."), QStringLiteral("Cancelar"), 0, 1000, parent);
    progress.setWindowTitle(prepared.document().definition().title);
    progress.setObjectName(QStringLiteral("frmProgressoRelatorio"));
    progress.setMinimumDuration(400);
    progress.setWindowModality(Qt::WindowModal);
    // Progress arrives as a fraction scaled to the dialog's 0–1000 range, so 0.25 gives 250. The
    // callback answers false once Cancelar has been pressed.
    prepared.layOutAll([&](qreal done) {
        progress.setValue(int(done * 1000));
        return !progress.wasCanceled();
    });
    return !prepared.wasStopped();
}

void ReportPrinting::setUp(QPrinter &printer, const ReportDocument &document)
{
    const QPageLayout &layout = document.definition().pageLayout;
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(layout.pageSize(), layout.orientation(), QMarginsF(0, 0, 0, 0)));
    printer.setDocName(document.definition().title);
}

void ReportPrinting::print(QPrinter &printer, const PreparedReport &prepared)
{
    // From and to both stay 0 unless the user chose a page range in the printer settings.
    const int from = printer.printRange() == QPrinter::PageRange ? printer.fromPage() : 0;
    const int to = printer.printRange() == QPrinter::PageRange ? printer.toPage() : 0;
    ReportPdf::paint(printer, prepared, 1, from, to);
}

bool ReportPrinting::print(const std::shared_ptr<const ReportDocument> &document, int copies, QWidget *parent)
{
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        throw ReportError(QStringLiteral("Nenhuma impressora está instalada nesta estação."));
    PreparedReport prepared(document);
    if (!layOut(prepared, parent))
        return false;
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, *document);
    // Copy counts below 1, such as 0 or -3, become 1.
    printer.setCopyCount(std::max(1, copies));
    print(printer, prepared);
    return true;
}

} // namespace corvalis
