#pragma once

#include <QString>

namespace corvalis {

// Identifiers (table, column, generator names) cannot be bound as values.
// Any identifier that is put into statement text passes this check first.
class SqlIdentifier
{
public:
    static bool isValid(const QString &name);
    // The name upper-cased; throws DatabaseError when it is not a plain identifier.
    static QString checked(const QString &name);
};

} // namespace corvalis
