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
//
// Each set may also say which Firebird it was set up for ("versao_firebird":
// 1 for 1.5, 2 for 2.5, 3 for 3.0) and its character set ("charset"); the
// connection screen keeps them. A third set, "cih", names the infection-control
// database other programs of the suite use. "arquivo_aliases" names the
// server's alias file (databases.conf) when it is not in Debian's folder.
class ConnectionSettings
{
public:
    struct Details
    {
        int firebirdVersion = 3;
        QString charset = QStringLiteral("WIN1252");
    };

    DatabaseTarget main;
    DatabaseTarget sus;
    DatabaseTarget cih; // no path when the workstation has none
    Details mainDetails;
    Details susDetails;
    Details cihDetails;
    QString aliasFile;

    static ConnectionSettings defaults();

    // Reads the file; a missing file gives the defaults. Throws DatabaseError
    // (Kind::Configuration) when the file exists but cannot be used, and leaves
    // the file as it is.
    static ConnectionSettings load(const QString &file);
    // Writes the file atomically. Throws DatabaseError on failure.
    void save(const QString &file) const;
};

} // namespace corvalis
