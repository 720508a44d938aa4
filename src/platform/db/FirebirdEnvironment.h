#pragma once

#include <QString>

namespace corvalis {

// Prepares this process's Firebird client library before its first attach.
//
// An embedded database file is owned by one process unless the engine runs in
// SuperClassic mode. The program keeps its own Firebird configuration folder
// (a firebird.conf with ServerMode = SuperClassic, plus links to the system's
// character-set and message files) and points FIREBIRD at it, so the program,
// a second workstation process, isql-fb and gbak can all use one file at once.
// Those tools need the same two variables: see exportCommands().
class FirebirdEnvironment
{
public:
    // Creates the configuration folder under dataDir when missing and sets
    // FIREBIRD and FIREBIRD_LOCK unless the environment already sets them.
    // Returns false, with a message in *error, when the folder cannot be made.
    static bool prepare(const QString &dataDir, QString *error = nullptr);

    static QString configDir(const QString &dataDir);
    static QString lockDir(const QString &dataDir);

    // Shell lines that give another program the same environment.
    static QString exportCommands();

    // The system's Firebird folder (character sets, messages, plugins).
    static QString systemRoot();
};

} // namespace corvalis
