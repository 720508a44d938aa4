#pragma once

#include <QVariant>

class QWidget;

namespace corvalis {

// Writes a value chosen in a search into the field that asked for it: a
// lookup gets the code and looks it up (so its name shows at once), a line
// edit or a spin box gets the value.
namespace SearchTarget {

void write(QWidget *target, const QVariant &value);

} // namespace SearchTarget

} // namespace corvalis
