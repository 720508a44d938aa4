#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace corvalis {

// A chart drawn into the page: horizontal bars or a pie of labelled values.
struct ReportChart
{
    enum class Kind { HorizontalBars, Pie };

    Kind kind = Kind::HorizontalBars;
    QString title;
    QList<QPair<QString, double>> points;
    int decimals = 0; // of the values printed beside bars and in the legend

    // "[gráfico Título: A=1; B=2]", for the text rendering.
    QString describe() const;
};

} // namespace corvalis
