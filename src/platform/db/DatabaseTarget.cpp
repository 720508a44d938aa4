/*
 * Converts a database location to and from the text forms the client library and the screens use.
 */
#include "DatabaseTarget.h"

#include <QRegularExpression>

namespace corvalis {

QString DatabaseTarget::connectionString() const
{
    if (isEmbedded())
        return path;
    // For example, host "srv", port 3051 and path "/dados/x.fdb" give "srv/3051:/dados/x.fdb".
    return host + u'/' + QString::number(port) + u':' + path;
}

QString DatabaseTarget::displayText() const
{
    const QString server = isEmbedded() ? QStringLiteral("local") : host;
    // An embedded target shows as "local/0:path".
    return QStringLiteral("%1/%2:%3").arg(server).arg(isEmbedded() ? 0 : port).arg(path);
}

DatabaseTarget DatabaseTarget::parse(const QString &text)
{
    DatabaseTarget target;
    // The host needs at least two characters, so "C:\x.fdb" fails the match and is taken whole as
    // a path.
    static const QRegularExpression remote(QStringLiteral(R"(^([A-Za-z0-9._-]{2,})(?:/(\d{1,5}))?:(.+)$)"));
    const QRegularExpressionMatch m = remote.match(text.trimmed());
    if (m.hasMatch()) {
        target.host = m.captured(1);
        // Without "/port", port keeps DefaultPort.
        if (m.capturedLength(2) > 0)
            target.port = m.captured(2).toInt();
        target.path = m.captured(3);
    } else {
        target.path = text.trimmed();
    }
    return target;
}

} // namespace corvalis
