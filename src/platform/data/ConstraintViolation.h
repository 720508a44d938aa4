#pragma once

#include <QString>

namespace corvalis {

class DatabaseError;

// What rule of the schema a refused statement broke, read from the engine's
// own message, so that screens can tell the user in plain words which field
// is wrong.
struct ConstraintViolation
{
    enum class Kind {
        None, // not a constraint: some other failure
        Duplicate, // primary key, unique constraint or unique index
        InUse, // a row still referred to by other rows cannot go
        MissingReference, // a code that refers to no row
        NotNull, // a required column left empty
        Check, // a check constraint
        TooLong, // text longer than the column or a number out of range
    };

    Kind kind = Kind::None;
    QString constraint; // name of the constraint or index, upper case
    QString table;
    QString column; // for NotNull

    static ConstraintViolation from(const DatabaseError &error);
    static ConstraintViolation fromText(const QString &engineMessage);
};

} // namespace corvalis
