#pragma once

#include <QList>
#include <QStyledItemDelegate>

namespace corvalis {

// The counters of a sector row as a small bar in its "Total" cell: free,
// occupied, interdicted and inactive beds side by side in the colours of the
// bed statuses, the total written beside it.
class SectorBarDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit SectorBarDelegate(QObject *parent = nullptr);

    // The widths of the four parts of a bar `width` pixels wide: each
    // counter's share, rounded so that the parts fill the bar exactly; all 0
    // when there is no bed.
    static QList<int> partWidths(const QList<int> &contadores, int width);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace corvalis
