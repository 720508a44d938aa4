#pragma once

#include <QtGlobal>

namespace corvalis {

enum class ReportAlign { Left, Center, Right };

// How a piece of text sits in its place on the page. Sizes in points.
struct ReportStyle
{
    qreal size = 8;
    bool bold = false;
    bool italic = false;
    ReportAlign align = ReportAlign::Left;
    bool wrap = false; // long text breaks into lines (the band grows); otherwise it is cut with "…"
    bool frame = false; // a thin border around the place

    ReportStyle &withSize(qreal points)
    {
        size = points;
        return *this;
    }
    ReportStyle &withBold(bool on = true)
    {
        bold = on;
        return *this;
    }
    ReportStyle &withAlign(ReportAlign a)
    {
        align = a;
        return *this;
    }
    ReportStyle &withWrap(bool on = true)
    {
        wrap = on;
        return *this;
    }
    ReportStyle &withFrame(bool on = true)
    {
        frame = on;
        return *this;
    }

    static ReportStyle normal(qreal points = 8) { return ReportStyle {points}; }
    static ReportStyle boldText(qreal points = 8) { return ReportStyle {points, true}; }
    static ReportStyle right(qreal points = 8) { return ReportStyle {points, false, false, ReportAlign::Right}; }
    static ReportStyle centered(qreal points = 8) { return ReportStyle {points, false, false, ReportAlign::Center}; }

    friend bool operator==(const ReportStyle &, const ReportStyle &) = default;
};

} // namespace corvalis
