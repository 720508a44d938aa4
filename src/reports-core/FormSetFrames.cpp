/*
 * Turns the form-set configuration's frames into a stored set and back. collect appends each
 * ticked frame's number and copies to the parallel impressos and copias lists. show ticks the
 * frames whose number is in a set. Both skip frames numbered below 1 and pass their count back
 * through the optional pointer.
 */
#include "FormSetFrames.h"

namespace corvalis {

const QString FormSetFrames::FrameWithoutNumber
    = QStringLiteral("Existem nesse form Frames sem o número do form correspondente");

TRelImpressosInternacao FormSetFrames::collect(const QList<Frame> &frames, int *withoutNumber)
{
    TRelImpressosInternacao set;
    int missing = 0;
    for (const Frame &frame : frames) {
        if (frame.number < 1) {
            ++missing;
            continue;
        }
        if (frame.checked) {
            set.impressos << frame.number;
            // copias stays parallel to impressos: the copies at index i belong to the form at
            // index i, which show relies on.
            set.copias << frame.copies;
        }
    }
    if (withoutNumber)
        *withoutNumber = missing;
    return set;
}

QList<FormSetFrames::Frame> FormSetFrames::show(const TRelImpressosInternacao &set, QList<Frame> frames,
                                                int *withoutNumber)
{
    int missing = 0;
    for (Frame &frame : frames) {
        if (frame.number < 1) {
            ++missing;
            continue;
        }
        // indexOf finds the first occurrence, so a number stored twice shows the first entry's
        // copies; a missing copias entry gives 1.
        const qsizetype at = set.impressos.indexOf(frame.number);
        frame.checked = at >= 0;
        if (at >= 0)
            frame.copies = set.copias.value(at, 1);
    }
    if (withoutNumber)
        *withoutNumber = missing;
    return frames;
}

} // namespace corvalis
