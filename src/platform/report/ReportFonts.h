#pragma once

#include "ReportStyle.h"

#include <QFont>
#include <QHash>

namespace corvalis {

// The one font family of every report, sized for a device resolution, and
// text measured in millimetres for the layout.
class ReportFonts
{
public:
    static QString family();
    // The font of a style on a device of the given dots per millimetre.
    static QFont font(const ReportStyle &style, qreal dotsPerMm);

    // Height of one line of the style.
    qreal lineHeight(const ReportStyle &style);
    // Height of the text broken into lines of the width (one line at least).
    qreal wrappedHeight(const QString &text, const ReportStyle &style, qreal width);

private:
    struct Measure;
    const Measure &measure(const ReportStyle &style);

    struct Measure
    {
        QFont font;
        qreal lineHeight = 0;
    };
    QHash<quint32, Measure> m_cache;
};

} // namespace corvalis
