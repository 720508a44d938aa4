#pragma once

#include "db/DatabaseTarget.h"

#include <QString>

namespace corvalis {

// The workstation's connection settings: where the main and the SUS billing
// databases are. Kept as a small JSON file; passwords are never written there
// (see SecretStore).
//
//   {
//     "principal": { "servidor": "10.0.0.5", "porta": 3050,
//                    "arquivo": "/srv/corvalis/qxdados.fdb", "usuario": "CORVALIS" },
//     "sus":       { "arquivo": "/home/ana/.local/share/corvalis-internacao/corvalis-sus.fdb" }
//   }
//
// A set without "servidor" is an embedded file. Without a settings file both
// databases are the embedded ones of the data folder.
class ConnectionSettings
{
public:
    DatabaseTarget main;
    DatabaseTarget sus;

    static ConnectionSettings defaults();

    // Reads the file; a missing file gives the defaults. Throws DatabaseError
    // (Kind::Configuration) when the file exists but cannot be used, and leaves
    // the file as it is.
    static ConnectionSettings load(const QString &file);
    // Writes the file atomically. Throws DatabaseError on failure.
    void save(const QString &file) const;
};

} // namespace corvalis
