/*
 * Lays out a report lazily: produce advances through section start, rows, section end, report end
 * and done, and each step pushes laid bands onto a queue. nextPage then pulls bands from the queue
 * until the page is full. Each band holds items positioned from its own top, and place shifts them
 * to where the band lands on the page. The page header and footer are laid once in the constructor
 * and placed on every page, and the footer's height fixes the lowest y a band may reach. Group,
 * section and report totals grow row by row and feed the footer and summary cells.
 */
#include "ReportLayout.h"

#include "ReportDocument.h"
#include "ValueFormat.h"

namespace corvalis {

namespace {

// Millimetres between a cell's edge and its text, on each side.
constexpr qreal CellPadding = 0.6;
constexpr qreal SlotGap = 4; // between rows laid side by side
constexpr qreal BoxCaptionSize = 5.5;
// Placeholders kept in the text until the total page count is known; textItem flags items that
// contain them.
const QString PageNumberMark = QStringLiteral("[PAGE#]");
const QString TotalPagesMark = QStringLiteral("[TOTALPAGES#]");

bool hasPageNumbers(const QString &text)
{
    return text.contains(PageNumberMark) || text.contains(TotalPagesMark);
}

PageItem textItem(const QRectF &rect, const QString &text, const ReportStyle &style)
{
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.rect = rect;
    item.text = text;
    item.style = style;
    item.pageNumbers = hasPageNumbers(text);
    return item;
}

PageItem shapeItem(PageItem::Kind kind, const QRectF &rect)
{
    PageItem item;
    item.kind = kind;
    item.rect = rect;
    return item;
}

// Gathers the columns named by Sum cells, each once and in first-seen order, so every totals
// object adds the same columns.
void collectSums(const QList<ReportCell> &cells, QStringList &into)
{
    for (const ReportCell &cell : cells) {
        if (cell.kind() == ReportCell::Kind::Sum && !into.contains(cell.name()))
            into << cell.name();
    }
}

} // namespace

ReportLayout::ReportLayout(const ReportDefinition &definition, const QList<ReportRows> &data)
    : m_definition(definition)
    , m_data(data)
{
    const QRectF paper = definition.pageLayout.fullRect(QPageLayout::Millimeter);
    const QMarginsF margins = definition.pageLayout.margins(QPageLayout::Millimeter);
    m_left = margins.left();
    m_top = margins.top();
    m_width = paper.width() - margins.left() - margins.right();
    // The footer is laid before m_bottom is computed because its height is taken from the
    // printable area. Without the standard footer that height is 0.
    m_footer = layPageFooter();
    m_bottom = paper.height() - margins.bottom() - (m_footer ? m_footer->height : 0);
    // The header is laid after m_left and m_width are set, since its items are placed with them.
    m_header = layPageHeader();
    m_columnHeaders.resize(definition.sections.size());
    // m_rowsTotal starts as every row read and shrinks in startSection by the rows a filter drops.
    for (const ReportRows &rows : data)
        m_rowsTotal += rows.size();
    // With no sections, layout goes straight to the report summary.
    if (definition.sections.isEmpty())
        m_phase = Phase::ReportEnd;
}

qreal ReportLayout::progress() const
{
    if (m_phase == Phase::Done)
        return 1.0;
    // Because dropped rows leave the total as each section starts, the share can jump forward.
    // With no rows it stays 0 until Done.
    return m_rowsTotal > 0 ? qreal(m_rowsDone) / qreal(m_rowsTotal) : 0.0;
}

bool ReportLayout::atEnd()
{
    // Before the first page this is always false, so even a report with no bands gets one page
    // carrying its header and footer.
    return m_pages > 0 && !ensure(1);
}

bool ReportLayout::ensure(std::size_t count)
{
    // A single produce step may push no band or several, so it is repeated until enough are queued
    // or nothing is left.
    while (m_queue.size() < count && m_phase != Phase::Done)
        produce();
    return m_queue.size() >= count;
}

void ReportLayout::produce()
{
    switch (m_phase) {
    case Phase::SectionStart:
        startSection();
        return;
    case Phase::Rows:
        // An exhausted row set only switches phase, and the loop in ensure calls produce again.
        if (m_row < m_rows.size())
            produceRow();
        else
            m_phase = Phase::SectionEnd;
        return;
    case Phase::SectionEnd:
        endSection();
        return;
    case Phase::ReportEnd: {
        // The report summary sees no row (-1) and the totals of every row of every section.
        const RowView view(m_definition.variables, nullptr, -1, &m_reportTotals);
        for (const ReportCell &cell : m_definition.summary)
            push(layLine(QStringLiteral("report-summary"), cell.evaluate(view), ReportStyle::boldText(9)));
        m_phase = Phase::Done;
        return;
    }
    case Phase::Done:
        return;
    }
}

void ReportLayout::push(LaidBand band)
{
    m_queue.push_back(std::move(band));
}

// A break band carries nothing. nextPage consumes it and ends the page only if the page already
// has content, so a break on a fresh page is dropped.
void ReportLayout::pushBreak()
{
    LaidBand band;
    band.pageBreak = true;
    push(std::move(band));
}

qreal ReportLayout::slotWidth(const ReportSection &section) const
{
    // An across of 0 or less counts as one slot. For example, 190 mm across 3 gives (190 - 8) / 3
    // ≈ 60.67 mm per slot.
    const int across = std::max(1, section.across);
    return (m_width - SlotGap * (across - 1)) / across;
}

// Splits the slot width by weight: weights 1, 2, 1 in 190 mm give 47.5, 95 and 47.5. If all
// weights are zero, every column is 0 wide.
QList<qreal> ReportLayout::columnWidths(const ReportSection &section) const
{
    qreal total = 0;
    for (const ReportColumn &column : section.columns)
        total += column.weight;
    const qreal width = slotWidth(section);
    QList<qreal> widths;
    for (const ReportColumn &column : section.columns)
        widths << (total > 0 ? column.weight / total * width : 0);
    return widths;
}

void ReportLayout::startSection()
{
    const ReportSection &section = m_definition.sections.at(m_section);
    static const ReportRows none;
    // A section beyond the end of data is laid out with no rows.
    const ReportRows &source = m_section < m_data.size() ? m_data.at(m_section) : none;
    m_rows = ReportDocument::keptRows(section, source, m_definition.variables);
    // Removing the dropped rows from the total lets progress reach 1.
    m_rowsTotal -= source.size() - m_rows.size();
    m_row = 0;
    m_widths = columnWidths(section);
    // Sums are collected from group footers, the section summary and the report summary, so each
    // totals object tracks all of them.
    m_sumColumns.clear();
    for (const ReportGroup &group : section.groups)
        collectSums(group.footer, m_sumColumns);
    collectSums(section.summary, m_sumColumns);
    collectSums(m_definition.summary, m_sumColumns);
    // One empty key per level. Row 0 restarts every level regardless of these values.
    m_groupKeys = QStringList(section.groups.size(), QString());
    m_groupTotals = QList<ReportTotals>(section.groups.size());
    m_sectionTotals.reset();
    m_line.reset();
    m_lineRows = 0;

    // Breaks only after something has been pushed, so the first section never opens with a break.
    if (section.pageBreakBefore && m_anyContent)
        pushBreak();
    // The before bands see the first kept row, or no row (-1) when the filter left none.
    const RowView view(m_definition.variables, &m_rows, m_rows.isEmpty() ? -1 : 0);
    for (const ReportBand &band : section.before) {
        if (std::optional<LaidBand> laid = layBand(band, view))
            push(std::move(*laid));
    }
    if (!section.title.isEmpty())
        push(layLine(QStringLiteral("section"), section.title, ReportStyle::boldText(10)));
    // The stored copy repeats on later pages. The queued copy keeps with the next band, so it is
    // not left at a page foot without room for the band under it.
    if (section.isListing() && section.columnHeader) {
        LaidBand header = layColumnHeader(section);
        m_columnHeaders[m_section] = header;
        header.keepWithNext = true;
        push(std::move(header));
    }
    m_anyContent = true;
    m_phase = Phase::Rows;
}

void ReportLayout::produceRow()
{
    const ReportSection &section = m_definition.sections.at(m_section);
    const RowView view(m_definition.variables, &m_rows, m_row);
    const int levels = int(section.groups.size());

    // changed is the outermost level whose key differs from the previous row's; levels means no
    // change. On row 0 it is 0, so every group header is laid.
    int changed = levels;
    QStringList keys;
    for (int g = 0; g < levels; ++g) {
        keys << section.groups.at(g).key.evaluate(view);
        // Only the first differing level is recorded, because every inner level restarts with it.
        if (changed == levels && (m_row == 0 || keys.at(g) != m_groupKeys.at(g)))
            changed = g;
    }
    // Before a group closes, the pending side-by-side line is pushed. Then footers for the changed
    // level and all inner ones are laid, using the previous row and their totals.
    if (m_row > 0 && changed < levels) {
        flushLine();
        emitGroupFooters(changed, RowView(m_definition.variables, &m_rows, m_row - 1));
        // One break is enough even when several restarting levels ask for a new page.
        for (int g = changed; g < levels; ++g) {
            if (section.groups.at(g).newPage) {
                pushBreak();
                break;
            }
        }
    }
    if (m_row > 0 && section.pageBreakBetweenRows)
        pushBreak();
    // Restarting levels take the new key, clear their totals and lay a header when it evaluates
    // non-empty.
    for (int g = changed; g < levels; ++g) {
        m_groupKeys[g] = keys.at(g);
        m_groupTotals[g].reset();
        const QString header = section.groups.at(g).header.evaluate(view);
        if (!header.isEmpty()) {
            LaidBand band = layLine(QStringLiteral("group-header"), header, ReportStyle::boldText(9));
            band.keepWithNext = true;
            // In a listing, a page opened by this header repeats the column header above it.
            band.repeatHeaderOf = section.isListing() ? m_section : -1;
            push(std::move(band));
        }
    }

    // Side-by-side rows are offset by their slot. With across 3, the third row starts at 2 × (slot
    // width + 4) mm from the left margin.
    if (section.isListing() && section.across > 1) {
        LaidBand band = layColumns(section, view, m_lineRows * (slotWidth(section) + SlotGap));
        if (m_line) {
            m_line->items << band.items;
            m_line->height = std::max(m_line->height, band.height);
            // Keeps only what follows the first space of the new row's line, dropping its
            // "detail:" tag before joining.
            m_line->line += QStringLiteral(" || ") + band.line.mid(band.line.indexOf(u' ') + 1);
        } else {
            band.repeatHeaderOf = m_section;
            m_line = std::move(band);
        }
        // A full line is pushed at once. A partial last line waits for flushLine at a group change
        // or at section end.
        if (++m_lineRows == section.across)
            flushLine();
    } else if (section.isListing()) {
        LaidBand band = layColumns(section, view);
        band.repeatHeaderOf = m_section;
        push(std::move(band));
    } else {
        for (const ReportBand &detail : section.detail) {
            if (std::optional<LaidBand> laid = layBand(detail, view))
                push(std::move(*laid));
        }
    }

    // Totals take the row after its bands are laid, so footers emitted at the next group change
    // include it. Group totals were reset when their level restarted.
    for (ReportTotals &totals : m_groupTotals)
        totals.add(m_rows, m_row, m_sumColumns);
    m_sectionTotals.add(m_rows, m_row, m_sumColumns);
    m_reportTotals.add(m_rows, m_row, m_sumColumns);
    ++m_row;
    ++m_rowsDone;
}

void ReportLayout::emitGroupFooters(int fromLevel, const RowView &last)
{
    const ReportSection &section = m_definition.sections.at(m_section);
    // Footers go innermost first, from the deepest level up to fromLevel, each evaluated with its
    // own level's totals.
    for (int g = int(section.groups.size()) - 1; g >= fromLevel; --g) {
        const RowView view(m_definition.variables, last.rows(), last.row(), &m_groupTotals.at(g));
        for (const ReportCell &cell : section.groups.at(g).footer) {
            LaidBand band = layLine(QStringLiteral("group-footer"), cell.evaluate(view), ReportStyle::boldText(8));
            band.repeatHeaderOf = section.isListing() ? m_section : -1;
            push(std::move(band));
        }
    }
}

void ReportLayout::flushLine()
{
    if (m_line)
        push(std::move(*m_line));
    m_line.reset();
    m_lineRows = 0;
}

void ReportLayout::endSection()
{
    // Pushes a pending side-by-side line first, so those rows come before the footers.
    flushLine();
    const ReportSection &section = m_definition.sections.at(m_section);
    const qsizetype lastRow = m_rows.isEmpty() ? -1 : m_rows.size() - 1;
    // Every group closes at section end. A section whose filter kept no rows shows emptyText
    // instead, when it has one.
    if (!m_rows.isEmpty())
        emitGroupFooters(0, RowView(m_definition.variables, &m_rows, lastRow));
    else if (!section.emptyText.isEmpty())
        push(layLine(QStringLiteral("empty"), section.emptyText, ReportStyle::normal(8)));

    // The summary and the after bands see the last row and the section totals.
    const RowView view(m_definition.variables, &m_rows, lastRow, &m_sectionTotals);
    for (const ReportCell &cell : section.summary)
        push(layLine(QStringLiteral("summary"), cell.evaluate(view), ReportStyle::boldText(9)));
    for (const ReportBand &band : section.after) {
        if (std::optional<LaidBand> laid = layBand(band, view))
            push(std::move(*laid));
    }

    ++m_section;
    // After the last section, the report summary follows.
    m_phase = m_section < m_definition.sections.size() ? Phase::SectionStart : Phase::ReportEnd;
}

ReportLayout::LaidBand ReportLayout::layLine(const QString &tag, const QString &text, const ReportStyle &style)
{
    LaidBand band;
    // Full-width wrapped text plus padding above and below. For example, two lines of 3.5 mm give
    // 7 + 1.2 = 8.2 mm.
    const qreal height = m_fonts.wrappedHeight(text, style, m_width) + 2 * CellPadding;
    band.height = height;
    ReportStyle wrapped = style;
    wrapped.wrap = true;
    band.items << textItem(QRectF(m_left, CellPadding, m_width, height - 2 * CellPadding), text, wrapped);
    // The plain-text form of the band, which place adds to the page's lines.
    band.line = tag + QStringLiteral(": ") + text;
    return band;
}

ReportLayout::LaidBand ReportLayout::layColumns(const ReportSection &section, const RowView &view, qreal offset)
{
    LaidBand band;
    const qreal lineHeight = m_fonts.lineHeight(section.detailStyle);
    // Row height starts at one line plus padding, grows to fit the tallest wrapped column, then to
    // minRowHeight.
    qreal height = lineHeight + 2 * CellPadding;
    QStringList texts;
    qreal x = m_left + offset;
    for (int i = 0; i < section.columns.size(); ++i) {
        const ReportColumn &column = section.columns.at(i);
        const qreal width = m_widths.at(i);
        const QString text = column.cell.evaluate(view);
        texts << text;
        ReportStyle style = section.detailStyle;
        style.align = column.align;
        style.wrap = column.wrap;
        const qreal inner = width - 2 * CellPadding;
        qreal textHeight = lineHeight;
        // Only wrapping, non-empty columns are measured; the others take a single line.
        if (column.wrap && !text.isEmpty()) {
            textHeight = m_fonts.wrappedHeight(text, style, inner);
            height = std::max(height, textHeight + 2 * CellPadding);
        }
        // An empty cell adds no text item, but x still advances, so later columns keep their
        // place.
        if (!text.isEmpty())
            band.items << textItem(QRectF(x + CellPadding, CellPadding, inner, textHeight), text, style);
        x += width;
    }
    height = std::max(height, section.minRowHeight);
    // Frames are drawn after the height is final, so all cells of the row are boxed to the same
    // height.
    if (section.cellFrames) {
        qreal left = m_left + offset;
        for (const qreal width : m_widths) {
            band.items << shapeItem(PageItem::Kind::Frame, QRectF(left, 0, width, height));
            left += width;
        }
    }
    band.height = height;
    band.line = QStringLiteral("detail: ") + texts.join(QStringLiteral(" | "));
    return band;
}

ReportLayout::LaidBand ReportLayout::layColumnHeader(const ReportSection &section)
{
    LaidBand band;
    ReportStyle style = section.detailStyle;
    style.bold = true;
    const qreal height = m_fonts.lineHeight(style) + 2 * CellPadding;
    QStringList captions;
    const int across = std::max(1, section.across);
    // Captions repeat in each slot so that every side-by-side row has a heading. The line text
    // lists them only once.
    for (int slot = 0; slot < across; ++slot) {
        qreal x = m_left + slot * (slotWidth(section) + SlotGap);
        for (int i = 0; i < section.columns.size(); ++i) {
            const ReportColumn &column = section.columns.at(i);
            style.align = column.align;
            band.items << textItem(
                QRectF(x + CellPadding, CellPadding, m_widths.at(i) - 2 * CellPadding, height - 2 * CellPadding),
                column.caption, style);
            if (slot == 0)
                captions << column.caption;
            x += m_widths.at(i);
        }
    }
    // With frames the captions are boxed. Otherwise a rule is drawn under them, adding 0.5 mm to
    // the height.
    if (section.cellFrames) {
        for (int slot = 0; slot < across; ++slot) {
            qreal left = m_left + slot * (slotWidth(section) + SlotGap);
            for (const qreal width : m_widths) {
                band.items << shapeItem(PageItem::Kind::Frame, QRectF(left, 0, width, height));
                left += width;
            }
        }
        band.height = height;
    } else {
        band.items << shapeItem(PageItem::Kind::Line,
                                QRectF(QPointF(m_left, height), QPointF(m_left + m_width, height)));
        band.height = height + 0.5;
    }
    band.line = QStringLiteral("columns: ") + captions.join(QStringLiteral(" | "));
    return band;
}

std::optional<ReportLayout::LaidBand> ReportLayout::layBand(const ReportBand &band, const RowView &view)
{
    // A band whose visibility test fails yields nothing, and callers skip it.
    if (band.visible && !band.visible(view))
        return std::nullopt;
    LaidBand laid;
    // The declared height is only raised, by wrapped texts or boxes that need more room.
    qreal height = band.height;
    QStringList parts;
    for (const ReportElement &e : band.elements) {
        if (e.visible && !e.visible(view))
            continue;
        // Element rects are given from the left margin and the band's top.
        const QRectF rect = e.rect.translated(m_left, 0);
        switch (e.kind) {
        case ReportElement::Kind::Text: {
            const QString text = e.cell.evaluate(view);
            if (text.isEmpty())
                break;
            QRectF place = rect;
            // Only wrapping text grows: its rect is raised to the measured height and the band is
            // stretched to reach its bottom.
            if (e.style.wrap) {
                const qreal need = m_fonts.wrappedHeight(text, e.style, rect.width());
                place.setHeight(std::max(rect.height(), need));
                height = std::max(height, place.bottom());
            }
            laid.items << textItem(place, text, e.style);
            if (e.style.frame)
                laid.items << shapeItem(PageItem::Kind::Frame, place);
            parts << text;
            break;
        }
        case ReportElement::Kind::Box: {
            const QString text = e.cell.evaluate(view);
            const ReportStyle captionStyle = ReportStyle::normal(BoxCaptionSize);
            const qreal captionHeight = m_fonts.lineHeight(captionStyle);
            QRectF frame = rect;
            // A box shows a small caption at its top and the value below it. Example: a 12 mm box
            // with a 2 mm caption leaves 12 - 2 - 0.6 = 9.4 mm for the value.
            const QRectF valueRect(rect.left() + CellPadding, rect.top() + captionHeight + 0.3,
                                   rect.width() - 2 * CellPadding, rect.height() - captionHeight - 0.6);
            if (e.style.wrap && !text.isEmpty()) {
                const qreal need = m_fonts.wrappedHeight(text, e.style, valueRect.width());
                // A wrapped value that needs more space grows the frame by the difference: a need
                // of 11.4 mm turns the 12 mm frame into 14 mm.
                if (need > valueRect.height()) {
                    frame.setHeight(rect.height() + need - valueRect.height());
                    height = std::max(height, frame.bottom());
                }
            }
            laid.items << shapeItem(PageItem::Kind::Frame, frame);
            laid.items << textItem(
                QRectF(rect.left() + CellPadding, rect.top() + 0.2, rect.width() - 2 * CellPadding, captionHeight),
                e.caption, captionStyle);
            if (!text.isEmpty()) {
                laid.items << textItem(
                    QRectF(valueRect.topLeft(), QSizeF(valueRect.width(), frame.height() - captionHeight - 0.6)), text,
                    e.style);
            }
            parts << e.caption + QStringLiteral(": ") + text;
            break;
        }
        case ReportElement::Kind::CheckBox: {
            // Any non-empty value marks the box.
            const bool marked = !e.cell.evaluate(view).isEmpty();
            // The square is at most 3.2 mm, centred vertically, with the caption 1 mm to its
            // right.
            const qreal side = std::min<qreal>(rect.height(), 3.2);
            const QRectF square(rect.left(), rect.top() + (rect.height() - side) / 2, side, side);
            PageItem tick = shapeItem(PageItem::Kind::Tick, square);
            tick.text = marked ? QStringLiteral("X") : QString();
            laid.items << tick;
            laid.items << textItem(QRectF(square.right() + 1, rect.top(), rect.width() - side - 1, rect.height()),
                                   e.caption, e.style);
            parts << (marked ? QStringLiteral("(X) ") : QStringLiteral("( ) ")) + e.caption;
            break;
        }
        case ReportElement::Kind::Line:
            laid.items << shapeItem(PageItem::Kind::Line, rect);
            break;
        case ReportElement::Kind::Frame:
            laid.items << shapeItem(PageItem::Kind::Frame, rect);
            break;
        case ReportElement::Kind::Barcode: {
            const QString text = e.cell.evaluate(view);
            if (text.isEmpty())
                break;
            PageItem item = shapeItem(PageItem::Kind::Barcode, rect);
            item.text = text;
            laid.items << item;
            parts << QStringLiteral("[código de barras %1]").arg(text);
            break;
        }
        case ReportElement::Kind::Chart: {
            if (!e.chart)
                break;
            // The chart is built from the current view and held by the page item through a shared
            // pointer.
            auto chart = std::make_shared<const ReportChart>(e.chart(view));
            PageItem item = shapeItem(PageItem::Kind::Chart, rect);
            item.chart = chart;
            laid.items << item;
            parts << chart->describe();
            break;
        }
        }
    }
    laid.height = height;
    // The band's line joins the texts laid, skipping hidden or empty elements.
    laid.line = band.tag + QStringLiteral(": ") + parts.join(QStringLiteral(" | "));
    return laid;
}

ReportLayout::LaidBand ReportLayout::layPageHeader()
{
    LaidBand band;
    const ReportVariables &vars = m_definition.variables;
    // The header sees variables only, never a row.
    const RowView view(vars);
    QStringList parts;
    qreal y = 0;
    if (m_definition.standardHeader) {
        // The printing moment takes a 62 mm column at the top right, and the company lines take
        // the rest less a 2 mm gap.
        const qreal dateWidth = 62;
        const qreal companyWidth = m_width - dateWidth - 2;
        const struct
        {
            const char *variable;
            ReportStyle style;
        } lines[] = {{"EMPRESA", ReportStyle::boldText(10)},
                     {"ENDERECO", ReportStyle::normal(8)},
                     {"DOCUMENTOS", ReportStyle::normal(8)}};
        for (const auto &line : lines) {
            const QString text = vars.value(QString::fromLatin1(line.variable));
            const qreal h = m_fonts.lineHeight(line.style);
            if (!text.isEmpty()) {
                band.items << textItem(QRectF(m_left, y, companyWidth, h), text, line.style);
                parts << text;
            }
            // An empty company line still takes its height, so the lines after it keep their
            // place.
            y += h;
        }
        const QString printed = QStringLiteral("Data de impressão: ") + ValueFormat::dateTime(m_definition.printedAt);
        band.items << textItem(QRectF(m_left + m_width - dateWidth, 0, dateWidth, m_fonts.lineHeight({})), printed,
                               ReportStyle::right(8));
        parts << printed;
    }
    // Each extra is laid as its own band of height 0. The header then reaches down to at least the
    // extra's bottom.
    for (const ReportElement &extra : m_definition.headerExtras) {
        ReportBand single(QString(), 0, {extra});
        if (std::optional<LaidBand> laid = layBand(single, view)) {
            band.items << laid->items;
            // When the band's tag is empty, its line starts with ": ", which mid(2) drops.
            const QString text = laid->line.mid(2);
            if (!text.isEmpty())
                parts << text;
            y = std::max(y, extra.rect.bottom());
        }
    }
    // Forms with headings of their own draw their title among them.
    if (m_definition.standardHeader && !m_definition.title.isEmpty()) {
        // The title gets 1.5 mm of space above it and is wrapped to the full width.
        y += 1.5;
        const ReportStyle style = ReportStyle::boldText(12).withAlign(ReportAlign::Center).withWrap();
        const qreal h = m_fonts.wrappedHeight(m_definition.title, style, m_width);
        band.items << textItem(QRectF(m_left, y, m_width, h), m_definition.title, style);
        parts << m_definition.title;
        y += h;
    }
    // Empty header lines are skipped. boldHeaderLines counts positions in headerLines, so skipping
    // does not shift which lines are bold.
    for (qsizetype line = 0; line < m_definition.headerLines.size(); ++line) {
        const QString text = m_definition.headerLines.at(line).evaluate(view);
        if (text.isEmpty())
            continue;
        const ReportStyle style = ReportStyle::normal(9)
                                      .withBold(m_definition.boldHeaderLines.contains(int(line)))
                                      .withAlign(ReportAlign::Center)
                                      .withWrap();
        const qreal h = m_fonts.wrappedHeight(text, style, m_width);
        band.items << textItem(QRectF(m_left, y, m_width, h), text, style);
        parts << text;
        y += h;
    }
    // A non-empty header is closed by a rule 1 mm below its last line, followed by 1.5 mm of
    // space. An empty header has height 0, and nextPage skips it.
    if (y > 0) {
        y += 1;
        band.items << shapeItem(PageItem::Kind::Line, QRectF(QPointF(m_left, y), QPointF(m_left + m_width, y)));
        y += 1.5;
    }
    band.height = y;
    band.line = QStringLiteral("page-header: ") + parts.join(QStringLiteral(" | "));
    return band;
}

ReportLayout::LaidBand ReportLayout::layPageFooter()
{
    LaidBand band;
    // Without the standard footer the band is empty with height 0, so nothing is reserved or
    // placed.
    if (!m_definition.standardFooter)
        return band;
    const qreal h = m_fonts.lineHeight(ReportStyle::normal(8));
    band.items << shapeItem(PageItem::Kind::Line, QRectF(QPointF(m_left, 1), QPointF(m_left + m_width, 1)));
    // The page marks stay in the text until the total is known.
    const QString pages = QStringLiteral("Página %1 de %2").arg(PageNumberMark, TotalPagesMark);
    band.items << textItem(QRectF(m_left, 1.5, m_width / 2, h), m_definition.name, ReportStyle::normal(6));
    band.items << textItem(QRectF(m_left + m_width / 2, 1.5, m_width / 2, h), pages, ReportStyle::right(8));
    // Rule at 1 mm, text from 1.5 mm, and 2 mm of room added to one line.
    band.height = h + 2;
    band.line = QStringLiteral("page-footer: ") + m_definition.name + QStringLiteral(" | ") + pages;
    return band;
}

void ReportLayout::place(ReportPage &page, const LaidBand &band, qreal y)
{
    // Items are copies shifted to the band's page position, so the laid band can be placed again
    // on later pages.
    for (PageItem item : band.items) {
        item.rect.translate(0, y);
        page.items.append(std::move(item));
    }
    if (!band.line.isEmpty())
        page.lines.append(band.line);
}

ReportPage ReportLayout::nextPage()
{
    ReportPage page;
    qreal y = m_top;
    if (m_header && m_header->height > 0) {
        place(page, *m_header, y);
        y += m_header->height;
    }
    bool content = false;
    // Each call to ensure may lay further rows, so pages drive the production of bands.
    while (ensure(1)) {
        LaidBand &band = m_queue.front();
        // Breaks before any content are dropped; a break after content ends the page.
        if (band.pageBreak) {
            m_queue.pop_front();
            if (content)
                break;
            continue;
        }
        // A page opened by a listing band first repeats that section's column header. The header's
        // own queued copy has repeatHeaderOf -1, so it is never doubled.
        if (!content && band.repeatHeaderOf >= 0 && m_columnHeaders.value(band.repeatHeaderOf)) {
            const LaidBand &header = *m_columnHeaders.at(band.repeatHeaderOf);
            place(page, header, y);
            y += header.height;
        }
        qreal need = band.height;
        // A band that keeps with the next needs room for both, and ensure(2) lays that next band
        // first if needed.
        if (band.keepWithNext && ensure(2))
            need += m_queue.at(1).height;
        // The first band of a page is always placed, even when taller than the space left, so no
        // page stays empty while bands remain.
        if (content && y + need > m_bottom)
            break;
        place(page, band, y);
        y += band.height;
        m_queue.pop_front();
        content = true;
    }
    if (m_footer && m_footer->height > 0)
        place(page, *m_footer, m_bottom);
    ++m_pages;
    return page;
}

} // namespace corvalis
