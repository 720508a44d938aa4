#pragma once

#include "Hl7Event.h"
#include "Hl7Visit.h"

#include <QDateTime>
#include <QString>

namespace corvalis {

// One HL7 v2.5 ADT message, as text with segments ended by a carriage
// return. Values are escaped, so a name holding "|" or "^" stays one value.
class Hl7Message
{
public:
    struct Header
    {
        QString controlId;
        QDateTime created;
        QDateTime eventMoment; // when the movement took effect
        QString facility; // the hospital's CNES
        int operatorCode = 0;
    };

    static QString build(Hl7Event event, const Hl7Visit &visit, const Header &header);

    // Replaces the character set named in MSH-18 (a peer with another set).
    static QString withCharset(const QString &message, const QString &charset);
    // The HL7 name of a character set given as a codec name ("UTF-8",
    // "ISO-8859-1"...): "UNICODE UTF-8", "8859/1"; empty when unknown.
    static QString charsetName(const QString &codec);

    static QString escape(const QString &value);
    static QString timestamp(const QDateTime &moment); // YYYYMMDDHHMMSS, empty for null
    static QString sexCode(const QString &registered); // M, F or U
};

} // namespace corvalis
