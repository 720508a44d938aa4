/*
 * Gives cells showing one of the four bed status texts a fixed background colour and centred text;
 * any other cell keeps the default style.
 */
#include "BedStatusDelegate.h"

namespace corvalis {

BedStatusDelegate::BedStatusDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

QColor BedStatusDelegate::colorOf(const QString &status)
{
    // Trimmed so that text padded by the database still matches; the comparison is case-sensitive,
    // so "ocupado" gets no colour.
    const QString s = status.trimmed();
    if (s == u"DISPONIVEL")
        return QColor(0xc8, 0xe6, 0xc9);
    if (s == u"OCUPADO")
        return QColor(0xff, 0xcd, 0xd2);
    if (s == u"INTERDITADO")
        return QColor(0xff, 0xe0, 0xb2);
    if (s == u"INATIVO")
        return QColor(0xe0, 0xe0, 0xe0);
    // An invalid colour tells initStyleOption to leave the cell untouched.
    return {};
}

void BedStatusDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QColor c = colorOf(index.data(Qt::DisplayRole).toString());
    if (c.isValid()) {
        option->backgroundBrush = c;
        option->displayAlignment = Qt::AlignCenter;
    }
}

} // namespace corvalis
