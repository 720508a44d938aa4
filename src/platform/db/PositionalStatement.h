#pragma once

#include <QString>
#include <QVariantList>

namespace corvalis {

// A statement as Firebird's client API takes it: only "?" placeholders.
// Statements written for Qt's driver may name theirs (":CODIGO"); the values
// then go by name in the order each name first appears, and a name used
// twice takes the same value twice, as Qt binds them. Text inside quotes
// and comments is left as it is.
struct PositionalStatement
{
    QString sql;
    QVariantList values;

    static PositionalStatement from(const QString &sql, const QVariantList &values);
};

} // namespace corvalis
