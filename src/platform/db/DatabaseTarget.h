#pragma once

#include <QString>

namespace corvalis {

// Where one database lives: an embedded file (no host) or a file on a Firebird
// server. The password is held in memory only; it is never written to settings.
struct DatabaseTarget
{
    static constexpr int DefaultPort = 3050;

    QString host; // empty: embedded
    int port = DefaultPort;
    QString path; // file path (on the server when host is set)
    QString user = QStringLiteral("SYSDBA");
    QString password;

    bool isEmbedded() const { return host.isEmpty(); }
    bool isValid() const { return !path.isEmpty(); }

    // The string the Firebird client library understands: "path" or "host/port:path".
    QString connectionString() const;
    // "server/port:file", as shown on the information screen.
    QString displayText() const;

    // Parses "path", "host:path" or "host/port:path". Windows drive letters
    // ("C:\\...") are taken as paths, not hosts.
    static DatabaseTarget parse(const QString &text);
};

} // namespace corvalis
