/*
 * Shows a report in its own window, which deletes itself on close, and lays out the pages a few at
 * a time from a zero-interval timer so the window keeps answering input. A PreparedReport holds
 * the laid-out pages. start replaces it, lays out the first page at once and lets layOutSome
 * continue until it is complete. refresh brings the page spin box, the page count label, the
 * progress bar and the page view in line with that state and emits pagesChanged. Printing and PDF
 * export first lay out every page, and a page-setup change rebuilds the document and starts the
 * layout over.
 */
#include "ReportPreviewWindow.h"

#include "PreparedReport.h"
#include "ReportDocument.h"
#include "ReportError.h"
#include "ReportPageView.h"
#include "ReportPdf.h"
#include "ReportPrinting.h"
#include "ReportSpreadsheet.h"
#include "ui/ButtonsBusy.h"
#include "ui/Dialogs.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace corvalis {

namespace {

// Pages laid out between two looks at the window's events.
constexpr int PagesPerStep = 4;

QPushButton *button(const QString &caption, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// Proposes a file in the user's Documents folder named after the report definition, or "relatorio"
// when it has no name; e.g. a report named "vendas" with ".pdf" gives <Documents>/vendas.pdf.
QString suggestedFile(const ReportDocument &document, const QString &suffix)
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString name = document.definition().name.isEmpty() ? QStringLiteral("relatorio") : document.definition().name;
    return dir + u'/' + name + suffix;
}

} // namespace

ReportPreviewWindow::ReportPreviewWindow(std::shared_ptr<const ReportDocument> document, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmVisualizacaoRelatorio"));
    // Closing the window deletes it, so WindowReportOutput::preview can create it with new and
    // keep no pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Visualização - ") + document->definition().title);
    resize(900, 1000);

    auto *layout = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    QPushButton *print = button(QStringLiteral("&Imprimir"), "btnImprimir", this);
    QPushButton *pdf = button(QStringLiteral("Exportar &PDF"), "btnExportarPdf", this);
    QPushButton *sheet = button(QStringLiteral("Exportar p&lanilha"), "btnExportarPlanilha", this);
    QPushButton *setup = button(QStringLiteral("&Configurar página"), "btnConfigurarPagina", this);
    QPushButton *first = button(QStringLiteral("|<"), "btnPrimeira", this);
    QPushButton *previous = button(QStringLiteral("<"), "btnAnterior", this);
    m_pageNumber = new QSpinBox(this);
    m_pageNumber->setObjectName(QStringLiteral("edtPagina"));
    m_pageNumber->setMinimum(1);
    m_pages = new QLabel(this);
    m_pages->setObjectName(QStringLiteral("lblPaginas"));
    QPushButton *next = button(QStringLiteral(">"), "btnProxima", this);
    QPushButton *last = button(QStringLiteral(">|"), "btnUltima", this);
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("cbxZoom"));
    // Each zoom entry keeps its factor as item data, e.g. "125%" holds 1.25, which the
    // currentIndexChanged handler passes to the view.
    for (int percent : {50, 75, 100, 125, 150, 200})
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    // Index 2 is the 100% entry. It is set before the handler is connected, so the view keeps its
    // default zoom of 1.0 without a call.
    m_zoom->setCurrentIndex(2);
    QPushButton *close = button(QStringLiteral("&Fechar"), "btnFechar", this);
    for (QWidget *w : std::initializer_list<QWidget *> {print, pdf, sheet, setup, first, previous, m_pageNumber,
                                                        m_pages, next, last, m_zoom})
        tools->addWidget(w);
    tools->addStretch();
    tools->addWidget(close);
    layout->addLayout(tools);

    m_view = new ReportPageView(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    layout->addWidget(m_scroll, 1);

    auto *status = new QHBoxLayout;
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pbProgresso"));
    // This range matches refresh, which scales PreparedReport::progress() by 1000: a progress of
    // 0.375 shows as 375.
    m_progress->setRange(0, 1000);
    m_stop = button(QStringLiteral("&Cancelar"), "btnCancelar", this);
    status->addWidget(m_progress, 1);
    status->addWidget(m_stop);
    layout->addLayout(status);

    m_timer = new QTimer(this);
    // With a zero interval the timer fires whenever the event loop is idle, so layout steps
    // alternate with handling input and painting.
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &ReportPreviewWindow::layOutSome);
    connect(print, &QPushButton::clicked, this, &ReportPreviewWindow::printReport);
    connect(pdf, &QPushButton::clicked, this, &ReportPreviewWindow::exportPdfAsked);
    connect(sheet, &QPushButton::clicked, this, &ReportPreviewWindow::exportSpreadsheetAsked);
    connect(setup, &QPushButton::clicked, this, &ReportPreviewWindow::pageSetupAsked);
    connect(m_stop, &QPushButton::clicked, this, &ReportPreviewWindow::stopLayout);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(first, &QPushButton::clicked, this, [this] { showPage(1); });
    connect(previous, &QPushButton::clicked, this, [this] { showPage(m_current - 1); });
    connect(next, &QPushButton::clicked, this, [this] { showPage(m_current + 1); });
    // This goes to the last page laid out so far, which is not yet the report's final page while
    // layout is still running.
    connect(last, &QPushButton::clicked, this, [this] { showPage(int(m_prepared->pages().size())); });
    // refresh blocks this spin box's signals while it sets the value, so only a number the user
    // enters reaches here. The check skips showing the page already on screen again.
    connect(m_pageNumber, &QSpinBox::valueChanged, this, [this](int n) {
        if (n != m_current)
            showPage(n);
    });
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] { m_view->setZoom(m_zoom->currentData().toReal()); });

    start(std::move(document));
}

ReportPreviewWindow::~ReportPreviewWindow() = default;

void ReportPreviewWindow::start(std::shared_ptr<const ReportDocument> document)
{
    // The timer is stopped before the PreparedReport is replaced, and it is started again below
    // only if the new one still has pages to lay out.
    m_timer->stop();
    m_prepared = std::make_unique<PreparedReport>(std::move(document));
    // With m_current at 0 no page is shown. If the first layout produced no page, showPage returns
    // early and refresh skips setPage.
    m_current = 0;
    // The first page is there when the window shows; the rest follows.
    m_prepared->layOut(1);
    showPage(1);
    if (!m_prepared->isComplete())
        m_timer->start();
    // This refresh also covers the case where showPage returned early because no page was laid
    // out.
    refresh();
}

bool ReportPreviewWindow::isLayingOut() const
{
    return !m_prepared->isComplete();
}

void ReportPreviewWindow::layOutSome()
{
    m_prepared->layOut(PagesPerStep);
    if (m_prepared->isComplete())
        m_timer->stop();
    refresh();
}

// Lays out every remaining page at once, blocking the window; printing and PDF export need the
// whole report.
void ReportPreviewWindow::layOutAll()
{
    m_prepared->layOutAll();
    m_timer->stop();
    refresh();
}

void ReportPreviewWindow::stopLayout()
{
    // The pages already laid out stay viewable, and the timer stops so no further steps run.
    m_prepared->stop();
    m_timer->stop();
    refresh();
}

void ReportPreviewWindow::refresh()
{
    const int count = int(m_prepared->pages().size());
    const bool laying = !m_prepared->isComplete();
    // With signals blocked, setting the maximum and value here does not call back into showPage
    // through the spin box's handler.
    m_pageNumber->blockSignals(true);
    m_pageNumber->setMaximum(std::max(1, count));
    // While m_current is 0 (no page shown yet), the spin box shows 1, its minimum.
    m_pageNumber->setValue(std::max(1, m_current));
    m_pageNumber->blockSignals(false);
    // While layout runs, the count is followed by "...", e.g. "de 12...", since more pages may
    // follow.
    m_pages->setText(laying ? QStringLiteral("de %1...").arg(count) : QStringLiteral("de %1").arg(count));
    m_progress->setVisible(laying);
    m_stop->setVisible(laying);
    m_progress->setValue(int(m_prepared->progress() * 1000));
    // The page shown learns the total once it is known.
    if (m_current > 0 && m_current <= count) {
        // The paper size is the page layout's full rectangle in millimetres, margins included, so
        // the view draws the whole sheet.
        m_view->setPage(&m_prepared->pages().at(m_current - 1), m_current, m_prepared->totalPages(),
                        m_prepared->document().definition().pageLayout.fullRect(QPageLayout::Millimeter).size());
    }
    emit pagesChanged();
}

void ReportPreviewWindow::showPage(int number)
{
    const int count = int(m_prepared->pages().size());
    if (count == 0)
        return;
    // Out-of-range numbers are clamped: asking for page 0 from the previous button shows page 1,
    // and asking past the last laid-out page shows that page. With no pages, m_current is left
    // unchanged.
    m_current = std::clamp(number, 1, count);
    refresh();
}

void ReportPreviewWindow::printReport()
{
    try {
        // Layout is completed before the dialog opens, so its page range, taken from the pages
        // count, covers the whole report.
        layOutAll();
        QPrinter printer(QPrinter::HighResolution);
        ReportPrinting::setUp(printer, m_prepared->document());
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, int(m_prepared->pages().size()));
        // A cancelled dialog returns without printing. A ReportError from setup or printing is
        // shown as an error under the window's title.
        if (dialog.exec() != QDialog::Accepted)
            return;
        ButtonsBusy busy({});
        ReportPrinting::print(printer, *m_prepared);
    } catch (const ReportError &error) {
        Dialogs::error(error.message(), windowTitle(), this);
    }
}

bool ReportPreviewWindow::exportPdf(const QString &path)
{
    try {
        ButtonsBusy busy({});
        // Layout is completed inside the try block, so the PDF gets every page. A failure shows
        // its message and returns false.
        layOutAll();
        ReportPdf::write(*m_prepared, path);
        return true;
    } catch (const ReportError &error) {
        Dialogs::error(error.message(), windowTitle(), this);
        return false;
    }
}

bool ReportPreviewWindow::exportSpreadsheet(const QString &path)
{
    try {
        ButtonsBusy busy({});
        // The spreadsheet is written from the document itself and not from the laid-out pages, so
        // no layout is completed first.
        ReportSpreadsheet::write(m_prepared->document(), path);
        return true;
    } catch (const ReportError &error) {
        Dialogs::error(error.message(), windowTitle(), this);
        return false;
    }
}

void ReportPreviewWindow::exportPdfAsked()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar PDF"),
                                                      suggestedFile(m_prepared->document(), QStringLiteral(".pdf")),
                                                      QStringLiteral("PDF (*.pdf)"));
    // An empty path means the save dialog was cancelled, and nothing is written.
    if (!path.isEmpty())
        exportPdf(path);
}

void ReportPreviewWindow::exportSpreadsheetAsked()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar planilha"),
                                                      suggestedFile(m_prepared->document(), QStringLiteral(".xlsx")),
                                                      QStringLiteral("Planilha (*.xlsx)"));
    if (!path.isEmpty())
        exportSpreadsheet(path);
}

// Builds a new ReportDocument from a copy of the definition with the new page layout and the same
// data. start then lays it out again from page 1.
void ReportPreviewWindow::setPageLayout(const QPageLayout &layout)
{
    const ReportDocument &current = m_prepared->document();
    ReportDefinition definition = current.definition();
    definition.pageLayout = layout;
    start(std::make_shared<const ReportDocument>(std::move(definition), current.data()));
}

void ReportPreviewWindow::pageSetupAsked()
{
    QPrinter printer(QPrinter::HighResolution);
    // The printer starts from the report's current page layout, so the dialog opens on its present
    // paper and margins. Only an accepted dialog starts the layout over.
    printer.setPageLayout(m_prepared->document().definition().pageLayout);
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        setPageLayout(printer.pageLayout());
}

} // namespace corvalis
