/*
 * Gathers facts about this workstation as display text, reading the host name, the network
 * interfaces, the /proc files, sysconf, QSysInfo, the storage holding the data folder and the
 * password database. Every method is static, shares no state with the others and may be called in
 * any order. Most fall back to a simpler answer or to empty text when their source cannot be read.
 */
#include "WorkstationInfo.h"

#include "config/AppPaths.h"

#include <QFile>
#include <QHostInfo>
#include <QLocale>
#include <QNetworkInterface>
#include <QStorageInfo>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace corvalis {

namespace {

// Answers the trimmed text after the colon of the first line that starts with field, so on a
// machine with many processors the first one's entry wins. It answers empty when the file cannot
// be opened, no line matches, or the matching line has no colon. For example, "MemTotal:
// 16318436 kB" gives "16318436 kB".
QString readProcField(const char *file, const QByteArray &field)
{
    QFile in(QString::fromLatin1(file));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    // Files of /proc report no size, so they are read whole, not tested for their end.
    const QList<QByteArray> lines = in.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith(field)) {
            const int colon = line.indexOf(':');
            return colon < 0 ? QString() : QString::fromUtf8(line.mid(colon + 1)).trimmed();
        }
    }
    return {};
}

// Formats a byte count in the default locale with one decimal, using 1024-based units.
QString bytes(qint64 value)
{
    return QLocale().formattedDataSize(value, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

QString WorkstationInfo::computerName()
{
    return QHostInfo::localHostName();
}

QString WorkstationInfo::ipAddress()
{
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress &address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    }
    return QStringLiteral("127.0.0.1");
}

QString WorkstationInfo::processorName()
{
    const QString model = readProcField("/proc/cpuinfo", "model name");
    const QString name = model.isEmpty() ? QSysInfo::currentCpuArchitecture() : model;
    // Counts the processors online; sysconf gives -1 on failure, and then the count is left out of
    // the text.
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    return cores > 0 ? QStringLiteral("%1 (%2 núcleos)").arg(name).arg(cores) : name;
}

QString WorkstationInfo::totalMemory()
{
    const QString total = readProcField("/proc/meminfo", "MemTotal");
    // The field reads like "16318436 kB": its first word is in kibibytes and is multiplied by 1024
    // to get bytes. A missing or unparsable field gives 0 and so empty text.
    const qint64 kib = total.section(u' ', 0, 0).toLongLong();
    return kib > 0 ? bytes(kib * 1024) : QString();
}

QString WorkstationInfo::systemVersion()
{
    return QSysInfo::prettyProductName() + QStringLiteral(" - ") + QSysInfo::kernelType() + u' '
        + QSysInfo::kernelVersion();
}

QString WorkstationInfo::diskSize()
{
    // An invalid storage for the data folder falls back to the root file system, so the answer
    // always names some disk.
    QStorageInfo storage(AppPaths::dataDir());
    if (!storage.isValid())
        storage = QStorageInfo::root();
    return QStringLiteral("%1 (%2 livres)").arg(bytes(storage.bytesTotal()), bytes(storage.bytesAvailable()));
}

QString WorkstationInfo::userName()
{
    // Takes the name from the password entry of the real user id, and the USER variable when there
    // is no entry.
    if (const passwd *entry = getpwuid(getuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace corvalis
