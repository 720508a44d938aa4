/*
 * Lines up the label columns of a screen's grid and form layouts so their fields start at the same
 * x position. The two helpers collect candidate labels: column-0, single-column labels of a grid,
 * and the label-role widgets of a form. alignLabelColumns walks every layout below the screen and
 * pools those labels. It takes the largest size-hint width among them and applies it as the
 * minimum width of each grid's first column and of each form label. When no label has any width,
 * nothing is changed.
 */
#include "FormLayout.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace corvalis {

namespace {

// The labels a grid holds in its first column, one column wide each.
QList<QLabel *> gridLabels(QGridLayout *grid)
{
    QList<QLabel *> labels;
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        // A label that spans columns or sits in another column is not in the label column, so it
        // is not measured.
        if (column != 0 || columnSpan != 1)
            continue;
        // A spacer or nested layout has no widget, and the cast then gives null, so only label
        // widgets are kept.
        if (auto *label = qobject_cast<QLabel *>(grid->itemAt(i)->widget()))
            labels << label;
    }
    return labels;
}

QList<QLabel *> formLabels(QFormLayout *form)
{
    QList<QLabel *> labels;
    for (int row = 0; row < form->rowCount(); ++row) {
        QLayoutItem *item = form->itemAt(row, QFormLayout::LabelRole);
        // A spanning row or a row added without a label has no label item, so the null check is
        // needed before the cast.
        if (auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr)
            labels << label;
    }
    return labels;
}

} // namespace

void FormLayout::alignLabelColumns(QWidget *screen)
{
    // findChildren searches recursively, so layouts nested inside group boxes are included as
    // well.
    QList<QLayout *> layouts = screen->findChildren<QLayout *>();
    QList<QGridLayout *> grids;
    QList<std::pair<QFormLayout *, QLabel *>> formLabelsFound;
    QList<QLabel *> labels;
    for (QLayout *layout : std::as_const(layouts)) {
        if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
            const QList<QLabel *> found = gridLabels(grid);
            // Only grids that contributed a label get their first column widened; a grid without
            // labels keeps its own column widths.
            if (!found.isEmpty())
                grids << grid;
            labels << found;
        } else if (auto *form = qobject_cast<QFormLayout *>(layout)) {
            for (QLabel *label : formLabels(form)) {
                formLabelsFound << std::pair {form, label};
                labels << label;
            }
        }
    }
    // For example, labels measuring 80, 120 and 95 px give 120, so every label column becomes at
    // least 120 px wide.
    int widest = 0;
    for (QLabel *label : std::as_const(labels))
        widest = std::max(widest, label->sizeHint().width());
    // This is zero when the screen has no such labels, or when all of them measure nothing.
    if (widest == 0)
        return;
    // A grid's label sits in its cell by the cell's alignment; a form's
    // label fills its column, so its text takes the form's alignment.
    for (QGridLayout *grid : std::as_const(grids))
        grid->setColumnMinimumWidth(0, widest);
    for (const auto &[form, label] : std::as_const(formLabelsFound)) {
        // QFormLayout offers no column minimum width, so the width is set on each label itself.
        label->setMinimumWidth(widest);
        // AlignVCenter is added so the text stays centred beside a taller field.
        label->setAlignment(form->labelAlignment() | Qt::AlignVCenter);
    }
}

} // namespace corvalis
