#pragma once

#include "LookupDefinition.h"

#include <QVariantMap>

namespace corvalis {

class Connection;

// The outcome of looking one code up.
struct LookupResult
{
    bool found = false;
    bool active = true;
    QString description; // the name fields joined
    QVariantMap values; // every column of the row, upper-case names
};

// Looks codes up as a LookupDefinition says (non-GUI: the control and the
// register checks share it).
namespace LookupQuery {

LookupResult find(Connection &connection, const LookupDefinition &definition, const QVariant &code);
// True when the value counts as "no code": null, empty text, or a whole number of 0 or less.
bool isEmptyCode(const QVariant &code, bool textCode);

} // namespace LookupQuery

} // namespace corvalis
