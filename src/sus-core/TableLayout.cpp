/*
 * Derives a column's database type, the SUN_ table name, the record width and column lookups from
 * a parsed layout, each computed again from the stored columns on every call.
 */
#include "TableLayout.h"

namespace corvalis {

QString TableLayout::Column::sqlType() const
{
    if (type == u"NUMBER")
        return QStringLiteral("DOUBLE PRECISION");
    if (type == u"DATE") // a year and a month, "yyyymm"
        return QStringLiteral("CHAR(6)");
    if (type == u"CHAR")
        return QStringLiteral("CHAR(%1)").arg(size);
    // VARCHAR2, and any other type name, falls through to VARCHAR of the column's size.
    return QStringLiteral("VARCHAR(%1)").arg(size);
}

QString TableLayout::tableName() const
{
    return QStringLiteral("SUN_") + name.toUpper();
}

int TableLayout::width() const
{
    int total = 0;
    for (const Column &c : columns)
        total += c.size;
    return total;
}

int TableLayout::columnIndex(const QString &column) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).name.compare(column.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace corvalis
