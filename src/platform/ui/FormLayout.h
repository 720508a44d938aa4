#pragma once

class QWidget;

namespace corvalis {

// The one rule for a screen's forms: the label columns of all its groups
// (grids with their labels in the first column, form layouts) take the
// width of the widest label, so the fields of every group start at one line.
class FormLayout
{
public:
    static void alignLabelColumns(QWidget *screen);
};

} // namespace corvalis
