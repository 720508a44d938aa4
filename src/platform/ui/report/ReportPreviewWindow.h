#pragma once

#include <QPageLayout>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTimer;

namespace corvalis {

class PreparedReport;
class ReportDocument;
class ReportPageView;

// The report preview: pages shown as they are laid out (the first at once,
// the next in the background with progress and a stop button), and the
// commands to print, export to PDF or spreadsheet, and set the page up
// (which lays the report out again).
class ReportPreviewWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ReportPreviewWindow(std::shared_ptr<const ReportDocument> document, QWidget *parent = nullptr);
    ~ReportPreviewWindow() override;

    const PreparedReport &prepared() const { return *m_prepared; }
    int currentPage() const { return m_current; }
    void showPage(int number);
    bool isLayingOut() const;
    // Lays out every remaining page now.
    void layOutAll();

    // The commands without their file and printer dialogs. Errors are told
    // to the user through the dialogs service.
    bool exportPdf(const QString &path);
    bool exportSpreadsheet(const QString &path);
    void setPageLayout(const QPageLayout &layout);

public slots:
    void printReport();
    void exportPdfAsked();
    void exportSpreadsheetAsked();
    void pageSetupAsked();
    void stopLayout();

signals:
    void pagesChanged();

private:
    void start(std::shared_ptr<const ReportDocument> document);
    void layOutSome();
    void refresh();

    std::unique_ptr<PreparedReport> m_prepared;
    QTimer *m_timer = nullptr;
    ReportPageView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QSpinBox *m_pageNumber = nullptr;
    QLabel *m_pages = nullptr;
    QComboBox *m_zoom = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_stop = nullptr;
    int m_current = 0;
};

} // namespace corvalis
