/*
 * Swaps itself in as the report output for its lifetime and turns each preview or print into an
 * Output entry. Preview records one unprinted copy, and print records the copies asked for. Both
 * lay the report out in full to keep its text and, when a folder was given, a numbered PDF.
 */
#include "ReportOutputRecorder.h"

#include "PreparedReport.h"
#include "ReportPdf.h"

#include <QDir>

namespace corvalis::test {

ReportOutputRecorder::ReportOutputRecorder(const QString &pdfDir)
    : m_pdfDir(pdfDir)
{
    // install answers the output it replaces, which the destructor puts back, so nested recorders
    // unwind in reverse order.
    m_previous = ReportOutput::install(this);
}

ReportOutputRecorder::~ReportOutputRecorder()
{
    ReportOutput::install(m_previous);
}

void ReportOutputRecorder::record(const std::shared_ptr<const ReportDocument> &document, bool printed, int copies)
{
    Output o;
    o.printed = printed;
    o.copies = copies;
    o.name = document->definition().name;
    o.title = document->definition().title;
    o.rows = document->rowCount();
    o.document = document;
    PreparedReport prepared(document);
    prepared.layOutAll();
    o.text = prepared.text();
    if (!m_pdfDir.isEmpty()) {
        // Named after the report and the entry's position, so the third output of report X becomes
        // X-3.pdf and repeated reports do not overwrite each other.
        o.pdf = QDir(m_pdfDir).filePath(QStringLiteral("%1-%2.pdf").arg(o.name).arg(m_outputs.size() + 1));
        ReportPdf::write(prepared, o.pdf);
    }
    m_outputs.append(o);
}

void ReportOutputRecorder::preview(const std::shared_ptr<const ReportDocument> &document, QWidget *)
{
    record(document, false, 1);
}

void ReportOutputRecorder::print(const std::shared_ptr<const ReportDocument> &document, int copies, QWidget *)
{
    record(document, true, copies);
}

} // namespace corvalis::test
