#pragma once

#include "SchemaScripts.h"

#include <QSet>

#include <functional>

namespace corvalis {

class Connection;

// Brings a database to the schema the program carries, and tells whether a
// database can be used by this program at all.
//
// The applied version is recorded in SCHEMA_VERSION, the text of every routine
// in SCHEMA_ROTINAS. Statements are split by SqlScriptSplitter; each migration
// file runs in one transaction with the record of its version (a file that
// defines tables and fills them in two: Firebird lets no transaction use
// what it defined), and each routine with its checksum.
class MigrationRunner
{
public:
    struct Report
    {
        int fromVersion = 0;
        int toVersion = 0;
        int migrationsApplied = 0;
        int routinesApplied = 0;
    };
    using Progress = std::function<void(const QString &step)>;

    MigrationRunner(Connection &connection, SchemaScripts scripts);

    // The last version up to which the database has every migration of this
    // program (or its newest one when that is newer than the program); 0
    // when it has no schema yet.
    int databaseVersion();
    int programVersion() const { return m_scripts.latestVersion(); }

    // Throws DatabaseError (Kind::Schema) when the database is newer than this
    // program, or older and migrate() has not been run.
    void ensureCompatible();

    // Applies every missing migration and every changed routine. Throws
    // DatabaseError naming the file and the statement, and stops at the first
    // failure; the failing file leaves nothing behind, the files applied
    // before it stay recorded, so a later run continues from there.
    Report migrate(const Progress &progress = {});

private:
    QSet<int> appliedVersions();
    void ensureBookkeeping();
    void applyMigration(const SchemaScripts::Migration &migration);
    int applyRoutines(const Progress &progress);

    Connection &m_connection;
    SchemaScripts m_scripts;
};

} // namespace corvalis
