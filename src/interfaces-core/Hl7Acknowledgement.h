#pragma once

#include <QString>

namespace corvalis {

// What a peer answered to one message (its MSA segment).
struct Hl7Acknowledgement
{
    QString code; // AA, AE, AR, CA, CE, CR; empty when there is no MSA
    QString controlId; // the id of the message acknowledged
    QString text;

    // The peer took the message (application or commit accept).
    bool accepted() const { return code == u"AA" || code == u"CA"; }

    static Hl7Acknowledgement parse(const QString &message);
};

} // namespace corvalis
