#pragma once

#include <QString>

namespace corvalis {

// Facts about this workstation, for the information screen and support.
class WorkstationInfo
{
public:
    static QString computerName();
    static QString ipAddress(); // first non-loopback IPv4 address
    static QString processorName();
    static QString totalMemory(); // "15,6 GB"
    static QString systemVersion(); // "Debian GNU/Linux 12 (bookworm) - Linux 6.1.0"
    static QString diskSize(); // size of the disk holding the data folder
    static QString userName();
};

} // namespace corvalis
