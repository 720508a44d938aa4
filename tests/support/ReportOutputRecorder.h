#pragma once

#include "ReportOutput.h"

#include <QList>
#include <QString>

namespace corvalis::test {

// Keeps every report sent to the preview or the printer instead of showing
// or printing it: its text rendering, and a PDF written into `pdfDir` when
// one is given (so that tests read printouts back with pdftotext).
// Installed for its lifetime.
class ReportOutputRecorder : public ReportOutput
{
public:
    struct Output
    {
        bool printed = false;
        int copies = 0;
        QString name; // NM_RELATORIO
        QString title;
        QString text; // the text rendering
        QString pdf; // the file written, when asked
        qsizetype rows = 0;
        std::shared_ptr<const ReportDocument> document;
    };

    explicit ReportOutputRecorder(const QString &pdfDir = {});
    ~ReportOutputRecorder() override;

    void preview(const std::shared_ptr<const ReportDocument> &document, QWidget *parent) override;
    void print(const std::shared_ptr<const ReportDocument> &document, int copies, QWidget *parent) override;

    const QList<Output> &outputs() const { return m_outputs; }
    const Output &last() const { return m_outputs.last(); }
    void clear() { m_outputs.clear(); }

private:
    void record(const std::shared_ptr<const ReportDocument> &document, bool printed, int copies);

    ReportOutput *m_previous = nullptr;
    QString m_pdfDir;
    QList<Output> m_outputs;
};

} // namespace corvalis::test
