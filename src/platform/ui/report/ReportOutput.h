#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace corvalis {

class ReportDocument;

// Where prepared reports go: the preview window or the printer. The program
// uses the preview window and the workstation's printer; tests install a
// recorder that keeps the reports instead (and may write them to PDF), so
// no window or printer is needed.
class ReportOutput
{
public:
    virtual ~ReportOutput() = default;

    // Shows the report in a preview window, laid out while it is shown.
    virtual void preview(const std::shared_ptr<const ReportDocument> &document, QWidget *parent) = 0;
    // Prints the report with the number of copies. Throws ReportError when
    // no printer can take it.
    virtual void print(const std::shared_ptr<const ReportDocument> &document, int copies, QWidget *parent) = 0;

    static ReportOutput &instance();
    // Installs another output; answers the previous one. Not owned.
    static ReportOutput *install(ReportOutput *output);
};

// The preview window and the workstation's default printer.
class WindowReportOutput : public ReportOutput
{
public:
    void preview(const std::shared_ptr<const ReportDocument> &document, QWidget *parent) override;
    void print(const std::shared_ptr<const ReportDocument> &document, int copies, QWidget *parent) override;
};

} // namespace corvalis
