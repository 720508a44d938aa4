/*
 * Draws, inside the last of five adjacent columns, a bar split into four parts in proportion to
 * the counters in the four columns before it. Each part is coloured with BedStatusDelegate's
 * status colour darkened slightly, and the cell's own total text keeps its space on the right.
 * partWidths does the proportional rounding and is static, so it can be used on its own.
 */
#include "SectorBarDelegate.h"

#include "BedStatusDelegate.h"

#include <QPainter>

namespace corvalis {

namespace {

// The order of these names matches the order of the counter columns, so part i takes the colour of
// status i.
const QStringList StatusNames = {QStringLiteral("DISPONIVEL"), QStringLiteral("OCUPADO"), QStringLiteral("INTERDITADO"),
                                 QStringLiteral("INATIVO")};

} // namespace

SectorBarDelegate::SectorBarDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

QList<int> SectorBarDelegate::partWidths(const QList<int> &contadores, int width)
{
    // Negative counters count as 0; with no beds, or a bar of no width, every part stays 0.
    QList<int> partes(contadores.size(), 0);
    qint64 total = 0;
    for (int c : contadores)
        total += qMax(c, 0);
    if (total == 0 || width <= 0)
        return partes;
    // Each part ends where its running share ends, so rounding never loses
    // or adds a pixel.
    qint64 acumulado = 0;
    int inicio = 0;
    for (int i = 0; i < contadores.size(); ++i) {
        acumulado += qMax(contadores.at(i), 0);
        // Rounded running end: counters 1, 1, 1 over 10 px give a total of 3 and ends of
        // (10+1)/3=3, (20+1)/3=7 and (30+1)/3=10, so the parts are 3, 4 and 3.
        const int fim = int((acumulado * width + total / 2) / total);
        partes[i] = fim - inicio;
        inicio = fim;
    }
    return partes;
}

void SectorBarDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The default painting runs first, so the total's text is drawn and the bar lies on top of the
    // background.
    QStyledItemDelegate::paint(painter, option, index);
    // The four counters stand just before the total, in the order of the bar.
    if (index.column() < 4)
        return;
    QList<int> contadores;
    for (int c = index.column() - 4; c < index.column(); ++c)
        contadores << index.siblingAtColumn(c).data(Qt::DisplayRole).toInt();
    const QString total = index.data(Qt::DisplayRole).toString();
    // The total's text width plus 8 px is kept free on the right; the bar is inset 3 px from the
    // left and 4 px from the top and bottom.
    const int texto = option.fontMetrics.horizontalAdvance(total) + 8;
    const QRect barra = option.rect.adjusted(3, 4, -texto, -4);
    // A cell too narrow or too short for a readable bar shows only its text.
    if (barra.width() < 8 || barra.height() < 3)
        return;
    const QList<int> partes = partWidths(contadores, barra.width());
    painter->save();
    int x = barra.left();
    for (int i = 0; i < partes.size(); ++i) {
        if (partes.at(i) > 0)
            painter->fillRect(QRect(x, barra.top(), partes.at(i), barra.height()),
                              BedStatusDelegate::colorOf(StatusNames.at(i)).darker(115));
        // x advances by every part, zero ones included, so the parts follow one another without
        // gaps.
        x += partes.at(i);
    }
    painter->setPen(option.palette.color(QPalette::Mid));
    // Shrunk by one pixel so that the outline falls inside the bar's rectangle.
    painter->drawRect(barra.adjusted(0, 0, -1, -1));
    painter->restore();
}

} // namespace corvalis
