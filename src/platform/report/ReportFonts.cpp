/*
 * Produces report fonts for a device resolution and measures text in millimetres. measure builds
 * and caches one measuring font per size, weight and slant, and lineHeight and wrappedHeight both
 * read from that cache.
 */
#include "ReportFonts.h"

#include <QFontMetricsF>

#include <cmath>

namespace corvalis {

namespace {

// Text is measured at a high resolution so that the layout does not depend
// on the screen's; devices draw at their own (PDF at 600 dpi).
constexpr qreal MeasureDotsPerMm = 1200.0 / 25.4;

// Packs the size in tenths of a point above two flag bits. For example, 9.5 bold gives 95 << 2 | 2
// = 382. Sizes that round to the same tenth share a key.
quint32 keyOf(const ReportStyle &style)
{
    return quint32(std::lround(style.size * 10)) << 2 | (style.bold ? 1u : 0u) << 1 | (style.italic ? 1u : 0u);
}

} // namespace

QString ReportFonts::family()
{
    return QStringLiteral("DejaVu Sans");
}

QFont ReportFonts::font(const ReportStyle &style, qreal dotsPerMm)
{
    QFont f(family());
    // Converts points to pixels: size / 72 inches, times 25.4 mm, times dots per mm. For example,
    // 10 pt at 600 dpi (23.62 dots/mm) gives about 83 px. The result is never below 1.
    f.setPixelSize(std::max(1, int(std::lround(style.size / 72.0 * 25.4 * dotsPerMm))));
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

const ReportFonts::Measure &ReportFonts::measure(const ReportStyle &style)
{
    const quint32 key = keyOf(style);
    auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        Measure m;
        m.font = font(style, MeasureDotsPerMm);
        // Line spacing comes in measuring dots, so dividing by the measuring resolution turns it
        // into millimetres.
        m.lineHeight = QFontMetricsF(m.font).lineSpacing() / MeasureDotsPerMm;
        it = m_cache.insert(key, m);
    }
    return *it;
}

qreal ReportFonts::lineHeight(const ReportStyle &style)
{
    return measure(style).lineHeight;
}

qreal ReportFonts::wrappedHeight(const QString &text, const ReportStyle &style, qreal width)
{
    const Measure &m = measure(style);
    if (text.isEmpty())
        return m.lineHeight;
    const QFontMetricsF metrics(m.font);
    // The width is converted into measuring dots, and the very tall box leaves the height
    // effectively unbounded.
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, width * MeasureDotsPerMm, 1e9),
                                               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    // The line count is the wrapped height over one line spacing, rounded and at least 1. It is
    // multiplied by the cached millimetre height so that wrapped and single lines agree.
    const int lines = std::max(1, int(std::lround(bounds.height() / metrics.lineSpacing())));
    return lines * m.lineHeight;
}

} // namespace corvalis
