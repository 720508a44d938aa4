#pragma once

#include "types/QxTypes.h"

#include <QList>

namespace corvalis {

// The form frames of the form-set configuration as data: each frame's
// number, whether it is ticked and its copies, in component order. Storing
// and showing a set walk them the same way; a frame without number (below
// 1) is skipped, and counted, so that the screen tells the user once for
// each such frame.
class FormSetFrames
{
public:
    struct Frame
    {
        int number = 0;
        bool checked = false;
        int copies = 1;
    };

    // The set the ticked frames make.
    static TRelImpressosInternacao collect(const QList<Frame> &frames, int *withoutNumber = nullptr);
    // The frames showing a stored set: ticked exactly when their number is
    // in it, with its copies; an unticked frame keeps its copies.
    static QList<Frame> show(const TRelImpressosInternacao &set, QList<Frame> frames, int *withoutNumber = nullptr);

    static const QString FrameWithoutNumber; // "Existem nesse form Frames sem o número do form correspondente"
};

} // namespace corvalis
