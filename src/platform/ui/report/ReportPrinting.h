#pragma once

#include <memory>

class QPrinter;
class QWidget;

namespace corvalis {

class PreparedReport;
class ReportDocument;

// Printing on the workstation's printer: the report is laid out whole
// first (with a progress window that can stop it, for long reports), so
// that every page knows the total of pages.
class ReportPrinting
{
public:
    // Prints on the default printer with the copies. Answers false when the
    // user stopped it. Throws ReportError when there is no printer.
    static bool print(const std::shared_ptr<const ReportDocument> &document, int copies, QWidget *parent);
    // Lays the report out with a progress window; false when stopped.
    static bool layOut(PreparedReport &prepared, QWidget *parent);
    // Sets the printer to the report's paper and orientation (the layout
    // keeps the margins itself, so the printer draws from the paper's corner).
    static void setUp(QPrinter &printer, const ReportDocument &document);
    // Prints pages already laid out on a printer already chosen.
    static void print(QPrinter &printer, const PreparedReport &prepared);
};

} // namespace corvalis
