#pragma once

namespace corvalis {

// Exit codes of corvalis-admin, for scripts.
enum AdminExitCode {
    ExitOk = 0,
    ExitUsage = 1, // wrong arguments
    ExitDatabase = 2, // the database or server could not be reached or refused the work
    ExitNewerSchema = 3, // the database is newer than this program
    ExitNotFound = 4, // status: there is no database yet
    ExitOutdated = 5, // status: the database needs "migrate"
    ExitExists = 6, // create: the target already exists
    ExitSettings = 7, // the settings file cannot be used
    ExitRefused = 8, // report: the report's checks refused the values given; import: the file was refused,
                     // nothing was changed
    ExitFile = 9, // report: the file could not be written
    ExitPending = 10, // hl7-send --once: some peer did not take what it has pending
};

} // namespace corvalis
