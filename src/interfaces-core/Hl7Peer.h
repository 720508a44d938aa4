#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace corvalis {

// One system the movements are sent to, as configured: one entry per line
// (or separated by ";"), "host:port [events] [charset]", where events is a
// comma list ("A01,A02,A03") or "*" for all, and charset a codec name
// ("UTF-8", the default, or "ISO-8859-1").
struct Hl7Peer
{
    QString host;
    int port = 0;
    QStringList events; // empty: every event
    QString charset = QStringLiteral("UTF-8");

    // The peer's delivery key ("host:port").
    QString key() const { return QStringLiteral("%1:%2").arg(host).arg(port); }
    bool wants(const QString &event) const { return events.isEmpty() || events.contains(event); }

    // The entries of a setting; `problem` names the first entry that cannot
    // be read (such an entry is left out).
    static QList<Hl7Peer> parse(const QString &setting, QString *problem = nullptr);
    // The setting text of a list.
    static QString format(const QList<Hl7Peer> &peers);
};

} // namespace corvalis
