/*
 * Writes a value into a widget according to the widget's type. The first matching cast wins, and a
 * null target or any other kind of widget is left as it is.
 */
#include "SearchTarget.h"

#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXNumberEdit.h"

#include <QLineEdit>
#include <QSpinBox>

namespace corvalis::SearchTarget {

void write(QWidget *target, const QVariant &value)
{
    if (!target)
        return;
    if (auto *lookup = qobject_cast<TQXLockup *>(target)) {
        lookup->setCode(value);
        // A lookup is given the code and then looks up its record.
        lookup->FindRecord();
    } else if (auto *number = qobject_cast<TQXNumberEdit *>(target)) {
        number->setValue(value);
    } else if (auto *edit = qobject_cast<QLineEdit *>(target)) {
        edit->setText(value.toString());
    } else if (auto *spin = qobject_cast<QSpinBox *>(target)) {
        spin->setValue(value.toInt());
    }
}

} // namespace corvalis::SearchTarget
