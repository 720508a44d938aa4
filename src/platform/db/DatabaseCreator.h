#pragma once

#include "DatabaseTarget.h"
#include "MigrationRunner.h"

namespace corvalis {

// Creates a database of the program: an empty Firebird file, then the whole
// schema. A failure removes what was created, so a half-made file is never
// left behind to be taken for a database.
class DatabaseCreator
{
public:
    // Throws DatabaseError.
    static MigrationRunner::Report create(const DatabaseTarget &target, const SchemaScripts &scripts,
                                          const MigrationRunner::Progress &progress = {});
    // Opens an existing database and applies what is missing. Throws DatabaseError.
    static MigrationRunner::Report migrate(const DatabaseTarget &target, const SchemaScripts &scripts,
                                           const MigrationRunner::Progress &progress = {});
};

} // namespace corvalis
