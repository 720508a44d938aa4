#pragma once

#include "ReportDefinition.h"
#include "ReportFonts.h"
#include "ReportPage.h"

#include <deque>
#include <optional>

namespace corvalis {

// Lays a report out, one page at a time: bands of the sections' rows,
// groups with their headers and footers, summaries, the page header on
// every page (with the column header of a listing that goes on) and the
// footer. Pages come out in order and nothing of an earlier page is kept,
// so a report of any length is laid out in the memory of its rows.
//
// Page numbers are left as [PAGE#] and [TOTALPAGES#] and filled in when
// a page is drawn or rendered as text, once the total is known.
class ReportLayout
{
public:
    // `data` holds the rows of each section, in order.
    ReportLayout(const ReportDefinition &definition, const QList<ReportRows> &data);

    bool atEnd();
    ReportPage nextPage();
    int pagesLaidOut() const { return m_pages; }
    // Share of the rows laid out so far, 0 to 1.
    qreal progress() const;

private:
    struct LaidBand
    {
        QString line;
        qreal height = 0;
        QList<PageItem> items; // y from the band's top
        bool keepWithNext = false;
        int repeatHeaderOf = -1; // a page this band opens repeats the section's column header
        bool pageBreak = false;
    };

    enum class Phase { SectionStart, Rows, SectionEnd, ReportEnd, Done };

    bool ensure(std::size_t count);
    void produce();
    void startSection();
    void produceRow();
    void endSection();
    void emitGroupFooters(int fromLevel, const RowView &last);
    void flushLine();

    void push(LaidBand band);
    void pushBreak();
    std::optional<LaidBand> layBand(const ReportBand &band, const RowView &view);
    LaidBand layLine(const QString &tag, const QString &text, const ReportStyle &style);
    LaidBand layColumns(const ReportSection &section, const RowView &view, qreal offset = 0);
    LaidBand layColumnHeader(const ReportSection &section);
    LaidBand layPageHeader();
    LaidBand layPageFooter();
    void place(ReportPage &page, const LaidBand &band, qreal y);
    QList<qreal> columnWidths(const ReportSection &section) const;
    qreal slotWidth(const ReportSection &section) const;

    const ReportDefinition &m_definition;
    const QList<ReportRows> &m_data;
    ReportFonts m_fonts;

    qreal m_left = 0;
    qreal m_top = 0;
    qreal m_width = 0;
    qreal m_bottom = 0; // last y a band may reach, above the footer

    Phase m_phase = Phase::SectionStart;
    int m_section = 0;
    qsizetype m_row = 0;
    ReportRows m_rows; // the current section's rows, filtered
    QList<qreal> m_widths;
    QStringList m_sumColumns;
    QStringList m_groupKeys;
    QList<ReportTotals> m_groupTotals;
    ReportTotals m_sectionTotals;
    ReportTotals m_reportTotals;
    QList<std::optional<LaidBand>> m_columnHeaders;
    std::optional<LaidBand> m_line; // rows laid side by side, not yet pushed
    int m_lineRows = 0;

    std::deque<LaidBand> m_queue;
    std::optional<LaidBand> m_header;
    std::optional<LaidBand> m_footer;
    bool m_anyContent = false;
    int m_pages = 0;
    qsizetype m_rowsTotal = 0;
    qsizetype m_rowsDone = 0;
};

} // namespace corvalis
