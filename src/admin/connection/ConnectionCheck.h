#pragma once

#include "config/ConnectionSettings.h"

#include <QString>

namespace corvalis {

class Connection;

// The connection screen's work without widgets: trying a set of connection
// parameters, and storing the workstation's sets with their passwords in
// the keyring (never in the settings file).
class ConnectionCheck
{
public:
    // Opens a temporary connection and closes it; the engine's error text
    // when it failed, empty when it opened.
    static QString test(const DatabaseTarget &target);

    // Writes the settings file, then each server password into the keyring.
    // The user must hold the right to change the connection (OperacaoRecusada,
    // nothing written). Answers the problems the user must hear about (a
    // keyring that is not there); throws DatabaseError when the file cannot
    // be written.
    static QStringList store(const ConnectionSettings &settings, const QString &file, Connection &connection,
                             int userCode);
};

} // namespace corvalis
