#pragma once

#include <QString>
#include <QVariantList>

namespace corvalis {

// One statement and the values bound to its "?" placeholders, in order.
struct SqlStatement
{
    QString sql;
    QVariantList values;
};

} // namespace corvalis
