/*
 * Builds HL7 2.5 ADT messages as text: MSH, EVN, PID and PV1 segments, then PV2 and IN1 when they
 * apply, each segment ending in CR. Segment collects fields by index and drops empty trailing
 * ones. components escapes its parts and joins them with ^, and escape replaces the delimiters
 * with HL7 escape sequences. withCharset rewrites MSH-18 of a message that is already built;
 * charsetName maps a codec name to an HL7 character-set name, or to empty when the name is
 * unknown.
 */
#include "Hl7Message.h"

#include <QStringList>

#include <initializer_list>

namespace corvalis {

namespace {

// Fields of one segment; empty trailing fields are dropped.
class Segment
{
public:
    // Field 0 holds the segment name, so set(n) writes field n; in MSH, index n is MSH-(n+1),
    // because MSH-1 is the separator itself.
    explicit Segment(const QString &name) { m_fields << name; }

    Segment &set(int field, const QString &value)
    {
        // Setting field 5 on a new segment first fills fields 1 to 4 with empty text.
        while (m_fields.size() <= field)
            m_fields << QString();
        m_fields[field] = value;
        return *this;
    }

    QString text() const
    {
        QStringList fields = m_fields;
        // The name always stays: ["PV2", "", "x", ""] gives "PV2||x" followed by CR.
        while (fields.size() > 1 && fields.constLast().isEmpty())
            fields.removeLast();
        return fields.join(u'|') + u'\r';
    }

private:
    QStringList m_fields;
};

// Only trailing empty parts are dropped: {"12", "", ""} gives "12", but {"a", "", "b"} gives
// "a^^b".
QString components(std::initializer_list<QString> parts)
{
    QStringList list;
    for (const QString &p : parts)
        list << Hl7Message::escape(p);
    while (!list.isEmpty() && list.constLast().isEmpty())
        list.removeLast();
    return list.join(u'^');
}

QString number(int value)
{
    // Zero and negative codes give an empty field, so an unset code never appears as "0".
    return value > 0 ? QString::number(value) : QString();
}

QString digits(const QString &text)
{
    // Only digits are kept, so "12.3-4" becomes "1234".
    QString out;
    for (const QChar c : text)
        if (c.isDigit())
            out += c;
    return out;
}

// Some events share a structure: the update and the cancelled discharge use ADT_A01, and both
// emergency-care transfers use ADT_A06.
QString messageStructure(Hl7Event event)
{
    switch (event) {
    case Hl7Event::Admit:
        return QStringLiteral("ADT_A01");
    case Hl7Event::Transfer:
        return QStringLiteral("ADT_A02");
    case Hl7Event::Discharge:
        return QStringLiteral("ADT_A03");
    case Hl7Event::OutpatientToInpatient:
    case Hl7Event::InpatientToOutpatient:
        return QStringLiteral("ADT_A06");
    case Hl7Event::UpdateVisit:
    case Hl7Event::CancelDischarge:
        return QStringLiteral("ADT_A01");
    case Hl7Event::CancelAdmit:
        return QStringLiteral("ADT_A09");
    case Hl7Event::ChangeAttendingDoctor:
        return QStringLiteral("ADT_A54");
    }
    return {};
}

// These events carry the insurer in an IN1 segment; the others never do.
bool carriesInsurance(Hl7Event event)
{
    return event == Hl7Event::Admit || event == Hl7Event::UpdateVisit || event == Hl7Event::CancelDischarge
        || event == Hl7Event::OutpatientToInpatient || event == Hl7Event::InpatientToOutpatient;
}

} // namespace

// CR and LF become spaces, because a CR ends a segment.
QString Hl7Message::escape(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\E\\");
            break;
        case '|':
            out += QStringLiteral("\\F\\");
            break;
        case '^':
            out += QStringLiteral("\\S\\");
            break;
        case '&':
            out += QStringLiteral("\\T\\");
            break;
        case '~':
            out += QStringLiteral("\\R\\");
            break;
        case '\r':
        case '\n':
            out += u' ';
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString Hl7Message::timestamp(const QDateTime &moment)
{
    // An invalid moment leaves the field empty.
    return moment.isValid() ? moment.toString(QStringLiteral("yyyyMMddHHmmss")) : QString();
}

QString Hl7Message::sexCode(const QString &registered)
{
    const QString s = registered.trimmed().toUpper();
    // Anything that starts with neither M nor F, including empty text, maps to U.
    if (s.startsWith(u'M'))
        return QStringLiteral("M");
    if (s.startsWith(u'F'))
        return QStringLiteral("F");
    return QStringLiteral("U");
}

QString Hl7Message::charsetName(const QString &codec)
{
    // Trimmed, uppercased and with underscores removed, "utf_8" becomes "UTF8" and is accepted; an
    // empty codec also means UTF-8, and an unknown name gives empty.
    const QString c = codec.trimmed().toUpper().remove(u'_');
    if (c.isEmpty() || c == u"UTF-8" || c == u"UTF8")
        return QStringLiteral("UNICODE UTF-8");
    if (c == u"ISO-8859-1" || c == u"LATIN1" || c == u"8859/1")
        return QStringLiteral("8859/1");
    return {};
}

QString Hl7Message::withCharset(const QString &message, const QString &charset)
{
    // Only the first segment (up to the first CR) is rewritten; the rest is appended unchanged.
    qsizetype end = message.indexOf(u'\r');
    if (end < 0)
        end = message.size();
    QStringList fields = message.left(end).split(u'|');
    // MSH-1 is the separator itself: field n sits at index n - 1.
    while (fields.size() < 18)
        fields << QString();
    // Index 17 is MSH-18. Padding to 18 entries makes sure it exists, and padded empty fields are
    // kept.
    fields[17] = charset;
    return fields.join(u'|') + message.mid(end);
}

QString Hl7Message::build(Hl7Event event, const Hl7Visit &v, const Header &h)
{
    const QString code = Hl7Events::code(event);
    QString text;

    // MSH: MSH-1 is the field separator, so the list starts at MSH-2.
    Segment msh(QStringLiteral("MSH"));
    // The encoding characters in MSH-2 are written as they are, not escaped. MSH-18 starts out as
    // UTF-8 and withCharset may replace it later.
    msh.set(1, QStringLiteral("^~\\&"))
        .set(2, QStringLiteral("CORVALIS"))
        .set(3, escape(h.facility))
        .set(6, timestamp(h.created))
        .set(8, QStringLiteral("ADT^%1^%2").arg(code, messageStructure(event)))
        .set(9, escape(h.controlId))
        .set(10, QStringLiteral("P"))
        .set(11, QStringLiteral("2.5"))
        .set(16, QStringLiteral("BRA"))
        .set(17, QStringLiteral("UNICODE UTF-8"));
    text += msh.text();

    Segment evn(QStringLiteral("EVN"));
    // EVN has no separator field, so the indices are the field numbers: code, recorded time,
    // operator and moment of the event.
    evn.set(1, code).set(2, timestamp(h.created)).set(5, number(h.operatorCode)).set(6, timestamp(h.eventMoment));
    text += evn.text();

    // Each PID-3 identifier appears only when it is non-empty, with CPF and CNS reduced to digits;
    // repetitions are joined with ~.
    QStringList ids;
    if (!v.medicalRecord.trimmed().isEmpty())
        ids << components({v.medicalRecord.trimmed(), {}, {}, QStringLiteral("CORVALIS"), QStringLiteral("MR")});
    if (const QString cpf = digits(v.cpf); !cpf.isEmpty())
        ids << components({cpf, {}, {}, QStringLiteral("BRA"), QStringLiteral("NNBRA")});
    if (const QString cns = digits(v.susCard); !cns.isEmpty())
        ids << components({cns, {}, {}, QStringLiteral("SUS"), QStringLiteral("HC")});
    Segment pid(QStringLiteral("PID"));
    pid.set(1, QStringLiteral("1"))
        .set(3, ids.join(u'~'))
        .set(5, components({v.name.trimmed(), {}, {}, {}, {}, {}, QStringLiteral("L")}))
        .set(6, components({v.mother.trimmed()}))
        .set(7, v.birthDate.isValid() ? v.birthDate.toString(QStringLiteral("yyyyMMdd")) : QString())
        .set(8, sexCode(v.sex));
    // For a death, the discharge moment becomes the time of death in PID-29, with Y in PID-30.
    if (v.death) {
        pid.set(29, timestamp(v.discharged)).set(30, QStringLiteral("Y"));
    }
    text += pid.text();

    const auto location = [&](int sector, int room, int bed) {
        // A location exists only when the sector is above zero; a zero room or bed leaves an empty
        // component, so sector 3 with facility "X" gives "3^^^X".
        return sector > 0 ? components({number(sector), number(room), number(bed), h.facility}) : QString();
    };
    Segment pv1(QStringLiteral("PV1"));
    // The patient class is E only for InpatientToOutpatient. The council defaults to CRM, and the
    // discharge type and destination are filled only when a discharge moment is set.
    pv1.set(1, QStringLiteral("1"))
        .set(2, event == Hl7Event::InpatientToOutpatient ? QStringLiteral("E") : QStringLiteral("I"))
        .set(3, location(v.sector, v.room, v.bed))
        .set(4, number(v.admissionType))
        .set(6, location(v.priorSector, v.priorRoom, v.priorBed))
        .set(
            7,
            components({v.physicianCrm.trimmed(),
                        v.physicianName.trimmed(),
                        {},
                        {},
                        {},
                        {},
                        {},
                        {},
                        v.physicianCouncil.trimmed().isEmpty() ? QStringLiteral("CRM") : v.physicianCouncil.trimmed()}))
        .set(10, number(v.specialty))
        .set(19, number(v.admission))
        .set(20, number(v.insurer))
        .set(36, v.discharged.isValid() ? number(v.dischargeType) : QString())
        .set(37, v.discharged.isValid() ? components({v.dischargedTo.trimmed()}) : QString())
        .set(44, timestamp(v.admitted))
        .set(45, timestamp(v.discharged));
    text += pv1.text();

    // The kind of room the patient lies in, when the room has one.
    if (v.accommodation > 0) {
        // The PV2 segment is written only when the room has a kind above zero.
        Segment pv2(QStringLiteral("PV2"));
        pv2.set(2, components({number(v.accommodation), v.accommodationName.trimmed()}));
        text += pv2.text();
    }

    if (carriesInsurance(event) && v.insurer > 0) {
        Segment in1(QStringLiteral("IN1"));
        // The insurance card goes into IN1-36 escaped as one field, without being split into
        // components.
        in1.set(1, QStringLiteral("1"))
            .set(2, components({number(v.insurer), v.insurerName.trimmed()}))
            .set(3, number(v.insurer))
            .set(4, components({v.insurerName.trimmed()}))
            .set(36, escape(v.insuranceCard.trimmed()));
        text += in1.text();
    }
    return text;
}

} // namespace corvalis
