/*
 * Splits an HL7 reply into segments at runs of CR or LF, and reads the acknowledgment code,
 * control id and text from the first MSA segment.
 */
#include "Hl7Acknowledgement.h"

#include <QRegularExpression>
#include <QStringList>

namespace corvalis {

Hl7Acknowledgement Hl7Acknowledgement::parse(const QString &message)
{
    static const QRegularExpression segments(QStringLiteral("[\\r\\n]+"));
    Hl7Acknowledgement ack;
    // Only the first MSA segment counts. With none, all three fields stay empty, so accepted() is
    // false.
    for (const QString &segment : message.split(segments, Qt::SkipEmptyParts)) {
        if (!segment.startsWith(u"MSA|"))
            continue;
        const QStringList fields = segment.split(u'|');
        // The code is uppercased, so "aa" counts as accepted; a missing field reads as empty.
        ack.code = fields.value(1).trimmed().toUpper();
        ack.controlId = fields.value(2).trimmed();
        ack.text = fields.value(3).trimmed();
        break;
    }
    return ack;
}

} // namespace corvalis
