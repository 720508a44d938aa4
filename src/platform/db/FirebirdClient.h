#pragma once

#include "DatabaseTarget.h"

#include <QString>

namespace corvalis {

// The few things Qt's driver cannot do, done through Firebird's client library.
class FirebirdClient
{
public:
    // Creates an empty UTF8 database (page size 8192). Throws DatabaseError.
    static void createDatabase(const DatabaseTarget &target);

    // Removes a database through the engine (it must not be in use). Throws DatabaseError.
    static void dropDatabase(const DatabaseTarget &target);

    // Switches the database's forced writes (a sync to disk at every commit)
    // on or off. Off is only for databases that can be made again: the test
    // templates, and a demo database while its history is being generated.
    // Throws DatabaseError.
    static void setForcedWrites(const DatabaseTarget &target, bool on);

    // Text of a Firebird status vector, one message per line.
    static QString statusText(const long *status);

    // Version of the client library, "3.0.11.33637".
    static QString clientVersion();
    // The same from the library's version text ("LI-V6.3.11.33637 Firebird
    // 3.0"); a text of another layout is answered as it is.
    static QString versionFromClientText(const QString &text);

    // A text for a literal in a DDL statement: quotes doubled.
    static QByteArray quoted(const QString &text);
};

} // namespace corvalis
