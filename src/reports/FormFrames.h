#pragma once

#include "FormCatalogue.h"

#include <QGridLayout>
#include <QList>
#include <QPushButton>

namespace corvalis {

// What the printing screen and the form-set configuration share about
// their form frames: where each catalogue form stands, the quick
// selection, and their small command buttons.
namespace FormFrames {

enum class Selection { All, None, Invert };

// Frames of the catalogue, one per entry, in three columns of the grid;
// each numbered for the installation.
template<typename Frame>
QList<Frame *> place(QGridLayout *grid, int installation, QString (*title)(const FormCatalogue::Entry &),
                     const QString &namePrefix)
{
    QList<Frame *> frames;
    int rows[3] = {0, 0, 0};
    for (const FormCatalogue::Entry &entry : FormCatalogue::entries()) {
        auto *frame = new Frame(title(entry), grid->parentWidget());
        frame->setObjectName(namePrefix + QString::number(frames.size() + 1));
        frame->setNumForm(FormCatalogue::numberFor(entry, installation));
        const int column = entry.column == FormCatalogue::Column::Left ? 0
            : entry.column == FormCatalogue::Column::Right             ? 1
                                                                       : 2;
        grid->addWidget(frame, rows[column]++, column);
        frames << frame;
    }
    return frames;
}

template<typename Frame> void select(const QList<Frame *> &frames, Selection selection)
{
    for (Frame *frame : frames)
        frame->setChecked(selection == Selection::All || (selection == Selection::Invert && !frame->Checked()));
}

inline QPushButton *button(const QString &caption, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace FormFrames

} // namespace corvalis
