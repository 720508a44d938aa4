/*
 * Reads and writes the setting that lists the peers. parse() splits the text on ";" and line ends,
 * then each entry on blanks into "host:port", an event list and a codec name. An entry that cannot
 * be read is left out, and only the first such entry is reported through `problem`. format()
 * writes each peer back as one line with all three words.
 */
#include "Hl7Peer.h"

#include "Hl7Message.h"

#include <QRegularExpression>

namespace corvalis {

QList<Hl7Peer> Hl7Peer::parse(const QString &setting, QString *problem)
{
    static const QRegularExpression entries(QStringLiteral("[;\\r\\n]+"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression eventCode(QStringLiteral("^A\\d\\d$"));
    QList<Hl7Peer> peers;
    const auto refuse = [&](const QString &entry) {
        // Only the first refused entry is kept, and only when the caller's string starts empty.
        if (problem && problem->isEmpty())
            *problem = entry;
    };
    for (const QString &raw : setting.split(entries, Qt::SkipEmptyParts)) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty())
            continue;
        const QStringList words = entry.split(blanks, Qt::SkipEmptyParts);
        // The split is at the last colon, and colon > 0 refuses an empty host such as ":2575"; a
        // port that is not a number, or outside 1..65535, is refused too.
        const qsizetype colon = words.first().lastIndexOf(u':');
        Hl7Peer peer;
        bool ok = false;
        peer.host = colon > 0 ? words.first().left(colon) : QString();
        peer.port = colon > 0 ? words.first().mid(colon + 1).toInt(&ok) : 0;
        if (!ok || peer.host.isEmpty() || peer.port <= 0 || peer.port > 65535 || words.size() > 3) {
            refuse(entry);
            continue;
        }
        bool valid = true;
        if (words.size() > 1 && words.at(1) != u"*") {
            // Codes are uppercased and each must be "A" and two digits: "a01,A02" passes, "A3"
            // refuses the whole entry. "*" leaves the list empty, meaning every event.
            for (const QString &e : words.at(1).toUpper().split(u',', Qt::SkipEmptyParts)) {
                valid = valid && eventCode.match(e).hasMatch();
                peer.events << e;
            }
        }
        if (words.size() > 2) {
            // The codec must have an HL7 name in Hl7Message::charsetName(); without a third word
            // the peer keeps UTF-8.
            peer.charset = words.at(2).toUpper();
            valid = valid && !Hl7Message::charsetName(peer.charset).isEmpty();
        }
        if (!valid) {
            refuse(entry);
            continue;
        }
        peers << peer;
    }
    return peers;
}

QString Hl7Peer::format(const QList<Hl7Peer> &peers)
{
    QStringList lines;
    for (const Hl7Peer &p : peers)
        lines << QStringLiteral("%1 %2 %3")
                     .arg(p.key(), p.events.isEmpty() ? QStringLiteral("*") : p.events.join(u','), p.charset);
    return lines.join(u'\n');
}

} // namespace corvalis
