/*
 * Renders a chart as one line for the text rendering: the kind word (pizza for pies, barras
 * otherwise), the title, then each point as label=value with the chart's decimals, joined by "; ".
 */
#include "ReportChart.h"

#include "ValueFormat.h"

#include <QStringList>

namespace corvalis {

QString ReportChart::describe() const
{
    QStringList parts;
    for (const auto &point : points)
        parts << point.first + u'=' + ValueFormat::number(point.second, decimals);
    const QString kindText = kind == Kind::Pie ? QStringLiteral("pizza") : QStringLiteral("barras");
    return QStringLiteral("[gráfico de %1 %2: %3]").arg(kindText, title, parts.join(QStringLiteral("; ")));
}

} // namespace corvalis
