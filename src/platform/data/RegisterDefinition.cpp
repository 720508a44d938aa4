/*
 * Helpers of a register definition: a field's caption cleaned up for messages, and the key
 * columns, all columns and one field found by name in the ordered field list.
 */
#include "RegisterDefinition.h"

namespace corvalis {

QString RegisterField::plainCaption() const
{
    // Trailing colons go first, then every '&', so "&Nome:" becomes "Nome".
    QString text = caption.trimmed();
    while (text.endsWith(u':'))
        text.chop(1);
    return text.remove(u'&').trimmed();
}

QStringList RegisterDefinition::keyColumns() const
{
    QStringList keys;
    for (const RegisterField &f : fields) {
        if (f.key)
            keys << f.column.toUpper();
    }
    return keys;
}

QStringList RegisterDefinition::columns() const
{
    QStringList all;
    for (const RegisterField &f : fields)
        all << f.column.toUpper();
    return all;
}

const RegisterField *RegisterDefinition::field(const QString &column) const
{
    for (const RegisterField &f : fields) {
        if (f.column.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

} // namespace corvalis
