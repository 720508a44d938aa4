#pragma once

#include "ReportBand.h"
#include "ReportRows.h"

#include <QVariantList>

#include <optional>

namespace corvalis {

// A column of a listing: its caption, its cell and its share of the
// printable width (widths are weights, scaled to the page).
struct ReportColumn
{
    QString caption;
    ReportCell cell;
    qreal weight = 10;
    ReportAlign align = ReportAlign::Left;
    bool wrap = false;
};

// Rows with the same key form a group: a header when the key changes and
// footer lines (counts, sums) when the group ends.
struct ReportGroup
{
    ReportCell key;
    ReportCell header; // empty text: no header band
    QList<ReportCell> footer;
    bool newPage = false; // each group starts a page
};

// One listing or one form of a report: its rows (a statement with its
// bound values, or rows given), how each row prints (columns, or free
// bands for forms), its groups and its summary lines.
struct ReportSection
{
    QString title; // printed before the section when not empty
    QString sql; // prepared with "?" placeholders
    QVariantList values; // bound in order, never formatted into the text
    std::optional<ReportRows> rows; // instead of a statement
    std::function<bool(const RowView &)> filter; // keeps the rows it accepts

    QList<ReportColumn> columns;
    bool columnHeader = true;
    ReportStyle detailStyle = ReportStyle::normal(8);
    bool cellFrames = false; // a grid around every cell (forms filled by hand)
    qreal minRowHeight = 0; // millimetres; rows are at least this tall
    QList<ReportBand> detail; // free bands for each row, instead of columns
    bool pageBreakBetweenRows = false; // one row per page (forms)
    // Rows of a listing printed side by side, this many to a line, left to
    // right (short legends); a group that starts begins a new line.
    int across = 1;

    QList<ReportGroup> groups;
    QList<ReportBand> before; // printed once before the rows
    QList<ReportCell> summary; // one line each, after the rows
    QList<ReportBand> after; // printed once after the summary
    QString emptyText; // printed when there is no row
    bool pageBreakBefore = false;

    bool hasStatement() const { return !sql.isEmpty(); }
    bool isListing() const { return !columns.isEmpty(); }
};

} // namespace corvalis
