#pragma once

#include <QString>

namespace corvalis {

class Connection;

// The workstations that use the system (MAQUINAS): at every start the
// program writes this workstation's real data (network card, name,
// address, disk, memory, processor, operating system, domain, user) and
// the moment, one row per network card.
class MachineRegister
{
public:
    explicit MachineRegister(Connection &connection);

    // Writes this workstation's row; the database user logged in to the
    // program is the one recorded.
    void recordThisWorkstation(const QString &userName);

    // The first active non-loopback network card's address ("AA:BB:..."),
    // or the computer's name when there is none.
    static QString macAddress();
    static QString domainName();

private:
    Connection &m_connection;
};

} // namespace corvalis
