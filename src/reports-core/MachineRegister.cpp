/*
 * Keeps one row per workstation in MAQUINAS. recordThisWorkstation gathers the machine's details
 * and the current moment, then runs an UPDATE OR INSERT matched on MAC, so a later start from the
 * same machine overwrites its row instead of adding one. Each text is cut to a fixed maximum
 * length before it is bound.
 */
#include "MachineRegister.h"

#include "db/Connection.h"
#include "system/WorkstationInfo.h"

#include <QDateTime>
#include <QHostInfo>
#include <QNetworkInterface>

namespace corvalis {

MachineRegister::MachineRegister(Connection &connection)
    : m_connection(connection)
{ }

// Takes the first interface that is up, not loopback, and has a non-empty, non-zero hardware
// address. 17 characters is the length of "AA:BB:CC:DD:EE:FF". With no such interface, the
// computer's name, also cut to 17, becomes the MAC key.
QString MachineRegister::macAddress()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : interfaces) {
        const auto flags = i.flags();
        if (flags.testFlag(QNetworkInterface::IsLoopBack) || !flags.testFlag(QNetworkInterface::IsUp))
            continue;
        const QString mac = i.hardwareAddress();
        if (!mac.isEmpty() && mac != u"00:00:00:00:00:00")
            return mac.left(17);
    }
    return WorkstationInfo::computerName().left(17);
}

QString MachineRegister::domainName()
{
    return QHostInfo::localDomainName();
}

void MachineRegister::recordThisWorkstation(const QString &userName)
{
    m_connection.execute(
        QStringLiteral("UPDATE OR INSERT INTO MAQUINAS (MAC, NOME, IP, DISCO, MEMORIA, PROCESSADOR, WINDOWS, DOMINIO, "
                       "USUARIO, DATA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) MATCHING (MAC)"),
        {macAddress(), WorkstationInfo::computerName().left(100), WorkstationInfo::ipAddress().left(45),
         WorkstationInfo::diskSize().left(40), WorkstationInfo::totalMemory().left(40),
         WorkstationInfo::processorName().left(120), WorkstationInfo::systemVersion().left(120), domainName().left(100),
         userName.left(60), QDateTime::currentDateTime()});
}

} // namespace corvalis
