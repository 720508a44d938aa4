#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace corvalis {

// Paints a bed's status in its own colour, so that the board reads at a
// glance; the text stays as the database returns it.
class BedStatusDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit BedStatusDelegate(QObject *parent = nullptr);

    // The colour of a status text ("DISPONIVEL", "OCUPADO", "INTERDITADO",
    // "INATIVO"); invalid for any other text.
    static QColor colorOf(const QString &status);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace corvalis
