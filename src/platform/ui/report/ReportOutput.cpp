/*
 * Resolves where reports go: an installed output when one is set, otherwise a file-level
 * WindowReportOutput that opens the preview window or prints through ReportPrinting.
 */
#include "ReportOutput.h"

#include "ReportPreviewWindow.h"
#include "ReportPrinting.h"

namespace corvalis {

namespace {

WindowReportOutput g_windows;
ReportOutput *g_output = nullptr;

} // namespace

ReportOutput &ReportOutput::instance()
{
    // The result falls back to g_windows while nothing is installed, so installing nullptr
    // restores the window output.
    return g_output ? *g_output : g_windows;
}

ReportOutput *ReportOutput::install(ReportOutput *output)
{
    // The previous output is returned so a caller can put it back with a second install.
    ReportOutput *previous = g_output;
    g_output = output;
    return previous;
}

void WindowReportOutput::preview(const std::shared_ptr<const ReportDocument> &document, QWidget *parent)
{
    auto *window = new ReportPreviewWindow(document, parent);
    window->show();
    window->raise();
    window->activateWindow();
}

void WindowReportOutput::print(const std::shared_ptr<const ReportDocument> &document, int copies, QWidget *parent)
{
    ReportPrinting::print(document, copies, parent);
}

} // namespace corvalis
