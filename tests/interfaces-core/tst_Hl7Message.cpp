// The ADT messages as a peer reads them: which field carries what, escaped
// values, the character set, the peers' list and the peers' answers.

#include "Hl7Acknowledgement.h"
#include "Hl7Message.h"
#include "Hl7Peer.h"
#include "Hl7Sender.h"
#include "MllpConnection.h"
#include "TestMain.h"

#include <QTest>

using namespace corvalis;

namespace {

// The values exercise the message rules: a pipe in the name for escaping, accented text for the
// character set, punctuation in the CPF and spaces in the SUS card for cleaning.
Hl7Visit visit()
{
    Hl7Visit v;
    v.admission = 812;
    v.medicalRecord = QStringLiteral("004417");
    v.name = QStringLiteral("JOSÉ D'ÁVILA|FILHO");
    v.birthDate = QDate(1950, 2, 28);
    v.sex = QStringLiteral("MASCULINO");
    v.mother = QStringLiteral("MARIA DA CONCEIÇÃO");
    v.cpf = QStringLiteral("123.456.789-09");
    v.susCard = QStringLiteral("898 0010 2345 6789");
    v.sector = 3;
    v.room = 10;
    v.bed = 2;
    v.specialty = 7;
    v.accommodation = 2;
    v.accommodationName = QStringLiteral("ENFERMARIA");
    v.physicianCrm = QStringLiteral("12345");
    v.physicianName = QStringLiteral("DR. ÁLVARO");
    v.physicianCouncil = QStringLiteral("CRM");
    v.insurer = 5;
    v.insurerName = QStringLiteral("UNIMED");
    v.insuranceCard = QStringLiteral("0099");
    v.admitted = QDateTime(QDate(2026, 3, 1), QTime(8, 15, 30));
    return v;
}

// The creation time (09:00:00) differs from the event time (08:15:00), so a swap of MSH-7 and
// EVN-6 would fail the rows that check them.
Hl7Message::Header header()
{
    Hl7Message::Header h;
    h.controlId = QStringLiteral("CV0000000042");
    h.created = QDateTime(QDate(2026, 3, 1), QTime(9, 0, 0));
    h.eventMoment = QDateTime(QDate(2026, 3, 1), QTime(8, 15, 0));
    h.facility = QStringLiteral("2384299");
    h.operatorCode = 4;
    return h;
}

// "PV1-3" of a message: the field as written (escaped), empty when absent.
// MSH counts its separator as field 1.
QString field(const QString &message, const QString &address)
{
    // For "MSH-9" this gives segment MSH and number 9. Splitting the MSH line puts "MSH" at index
    // 0 and the encoding characters, which are MSH-2, at index 1, so MSH-9 is index 8. For other
    // segments, such as PV1-3, the number is used as the index directly.
    const QString segment = address.section(u'-', 0, 0);
    const int number = address.section(u'-', 1).toInt();
    for (const QString &line : message.split(u'\r', Qt::SkipEmptyParts)) {
        // The trailing '|' makes the whole first field match the segment name, not just a prefix
        // of it.
        if (!line.startsWith(QString(segment + u'|')))
            continue;
        const QStringList fields = line.split(u'|');
        // value() returns an empty string for a field past the end, so an absent trailing field
        // reads as empty, as the "alive" and "not discharged" rows expect.
        return fields.value(segment == u"MSH" ? number - 1 : number);
    }
    return QStringLiteral("<no %1>").arg(segment);
}

} // namespace

// Registering the enum lets Hl7Event be used as a QTest data column.
Q_DECLARE_METATYPE(Hl7Event)

class tst_Hl7Message : public QObject
{
    Q_OBJECT
private slots:
    void fields_data();
    void fields();
    void segmentsOfEachEvent_data();
    void segmentsOfEachEvent();
    void charsetOfAPeer();
    void peers_data();
    void peers();
    void acknowledgements_data();
    void acknowledgements();
    void backoffGrowsToAMinute();
    void framing();
};

void tst_Hl7Message::fields_data()
{
    QTest::addColumn<Hl7Event>("event");
    QTest::addColumn<QString>("change"); // what differs from the standard visit
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");

    const Hl7Event a01 = Hl7Event::Admit;
    QTest::newRow("type") << a01 << ""
                          << "MSH-9"
                          << "ADT^A01^ADT_A01";
    QTest::newRow("control id") << a01 << ""
                                << "MSH-10"
                                << "CV0000000042";
    QTest::newRow("version") << a01 << ""
                             << "MSH-12"
                             << "2.5";
    QTest::newRow("charset") << a01 << ""
                             << "MSH-18"
                             << "UNICODE UTF-8";
    QTest::newRow("facility") << a01 << ""
                              << "MSH-4"
                              << "2384299";
    QTest::newRow("sent at") << a01 << ""
                             << "MSH-7"
                             << "20260301090000";
    QTest::newRow("event code") << a01 << ""
                                << "EVN-1"
                                << "A01";
    QTest::newRow("operator") << a01 << ""
                              << "EVN-5"
                              << "4";
    QTest::newRow("occurred") << a01 << ""
                              << "EVN-6"
                              << "20260301081500";
    // The CPF loses its punctuation (12345678909) and the SUS card its spaces (898001023456789),
    // and each identifier repeats with its own assigning authority and type.
    QTest::newRow("identifiers") << a01 << ""
                                 << "PID-3"
                                 << "004417^^^CORVALIS^MR~12345678909^^^BRA^NNBRA~898001023456789^^^SUS^HC";
    // The nodocs variant clears the CPF and leaves only spaces in the SUS card, so a blank card
    // counts as absent and only the medical record remains.
    QTest::newRow("no cpf nor card") << a01 << "nodocs"
                                     << "PID-3"
                                     << "004417^^^CORVALIS^MR";
    // Both the pipe, escaped as \F\, and the accented letters must pass through.
    QTest::newRow("name escaped") << a01 << ""
                                  << "PID-5"
                                  << "JOSÉ D'ÁVILA\\F\\FILHO^^^^^^L";
    QTest::newRow("mother") << a01 << ""
                            << "PID-6"
                            << "MARIA DA CONCEIÇÃO";
    QTest::newRow("birth") << a01 << ""
                           << "PID-7"
                           << "19500228";
    // MASCULINO becomes M; the nosex variant below shows that an empty sex gives U.
    QTest::newRow("sex") << a01 << ""
                         << "PID-8"
                         << "M";
    QTest::newRow("sex unknown") << a01 << "nosex"
                                 << "PID-8"
                                 << "U";
    QTest::newRow("alive") << a01 << ""
                           << "PID-30"
                           << "";
    QTest::newRow("class") << a01 << ""
                           << "PV1-2"
                           << "I";
    // Sector, room, bed and then the facility from the header.
    QTest::newRow("point of care") << a01 << ""
                                   << "PV1-3"
                                   << "3^10^2^2384299";
    QTest::newRow("physician") << a01 << ""
                               << "PV1-7"
                               << "12345^DR. ÁLVARO^^^^^^^CRM";
    QTest::newRow("specialty") << a01 << ""
                               << "PV1-10"
                               << "7";
    QTest::newRow("visit") << a01 << ""
                           << "PV1-19"
                           << "812";
    QTest::newRow("financial class") << a01 << ""
                                     << "PV1-20"
                                     << "5";
    QTest::newRow("admitted") << a01 << ""
                              << "PV1-44"
                              << "20260301081530";
    QTest::newRow("not discharged") << a01 << ""
                                    << "PV1-45"
                                    << "";
    QTest::newRow("insurer") << a01 << ""
                             << "IN1-2"
                             << "5^UNIMED";
    QTest::newRow("insurance card") << a01 << ""
                                    << "IN1-36"
                                    << "0099";
    QTest::newRow("accommodation") << a01 << ""
                                   << "PV2-2"
                                   << "2^ENFERMARIA";
    // With accommodation 0, the PV2 segment is left out entirely, so field() reports it missing
    // rather than empty.
    QTest::newRow("room of no kind") << a01 << "noaccommodation"
                                     << "PV2-2"
                                     << "<no PV2>";
    // The prior variant fills the previous sector, room and bed, which go to PV1-6 while PV1-3
    // keeps the current place.
    QTest::newRow("prior location") << Hl7Event::Transfer << "prior"
                                    << "PV1-6"
                                    << "3^11^1^2384299";
    QTest::newRow("new location") << Hl7Event::Transfer << "prior"
                                  << "PV1-3"
                                  << "3^10^2^2384299";
    QTest::newRow("discharged") << Hl7Event::Discharge << "discharged"
                                << "PV1-45"
                                << "20260305143000";
    // The discharge type goes to PV1-36: 11 for an ordinary discharge, 41 for death; a transfer
    // (31) also puts the destination in PV1-37.
    QTest::newRow("disposition") << Hl7Event::Discharge << "discharged"
                                 << "PV1-36"
                                 << "11";
    QTest::newRow("death disposition") << Hl7Event::Discharge << "death"
                                       << "PV1-36"
                                       << "41";
    QTest::newRow("death indicator") << Hl7Event::Discharge << "death"
                                     << "PID-30"
                                     << "Y";
    QTest::newRow("death moment") << Hl7Event::Discharge << "death"
                                  << "PID-29"
                                  << "20260305143000";
    QTest::newRow("to institution") << Hl7Event::Discharge << "transferred"
                                    << "PV1-37"
                                    << "SANTA CASA";
    QTest::newRow("to emergency care") << Hl7Event::InpatientToOutpatient << ""
                                       << "PV1-2"
                                       << "E";
    QTest::newRow("physician change") << Hl7Event::ChangeAttendingDoctor << ""
                                      << "MSH-9"
                                      << "ADT^A54^ADT_A54";
    // The message structure does not always follow the event code: A11 uses ADT_A09 and A13 uses
    // ADT_A01, and these rows pin the exact pairs.
    QTest::newRow("cancel admit") << Hl7Event::CancelAdmit << ""
                                  << "MSH-9"
                                  << "ADT^A11^ADT_A09";
    QTest::newRow("cancel discharge") << Hl7Event::CancelDischarge << ""
                                      << "MSH-9"
                                      << "ADT^A13^ADT_A01";
    QTest::newRow("update") << Hl7Event::UpdateVisit << ""
                            << "MSH-9"
                            << "ADT^A08^ADT_A01";
    QTest::newRow("back from emergency care") << Hl7Event::OutpatientToInpatient << ""
                                              << "MSH-9"
                                              << "ADT^A06^ADT_A06";
}

void tst_Hl7Message::fields()
{
    QFETCH(Hl7Event, event);
    QFETCH(QString, change);
    QFETCH(QString, address);
    QFETCH(QString, expected);
    // Each test starts from the standard visit and applies only the variant named by change.
    Hl7Visit v = visit();
    if (change == u"nodocs") {
        v.cpf.clear();
        v.susCard = QStringLiteral("  ");
    } else if (change == u"noaccommodation") {
        v.accommodation = 0;
    } else if (change == u"nosex") {
        v.sex.clear();
    } else if (change == u"prior") {
        v.priorSector = 3;
        v.priorRoom = 11;
        v.priorBed = 1;
    } else if (change == u"discharged" || change == u"death" || change == u"transferred") {
        v.discharged = QDateTime(QDate(2026, 3, 5), QTime(14, 30));
        // For example, change "transferred" gives discharge type 31, death false and SANTA CASA as
        // destination.
        v.dischargeType = change == u"death" ? 41 : change == u"transferred" ? 31 : 11;
        v.death = change == u"death";
        if (change == u"transferred")
            v.dischargedTo = QStringLiteral("SANTA CASA");
    }
    const QString message = Hl7Message::build(event, v, header());
    QCOMPARE(field(message, address), expected);
}

void tst_Hl7Message::segmentsOfEachEvent_data()
{
    QTest::addColumn<Hl7Event>("event");
    QTest::addColumn<QString>("segments");
    // IN1 appears only for A01, A06, A07, A08 and A13; the other events end at PV2.
    QTest::newRow("A01") << Hl7Event::Admit << "MSH EVN PID PV1 PV2 IN1";
    QTest::newRow("A02") << Hl7Event::Transfer << "MSH EVN PID PV1 PV2";
    QTest::newRow("A03") << Hl7Event::Discharge << "MSH EVN PID PV1 PV2";
    QTest::newRow("A06") << Hl7Event::OutpatientToInpatient << "MSH EVN PID PV1 PV2 IN1";
    QTest::newRow("A07") << Hl7Event::InpatientToOutpatient << "MSH EVN PID PV1 PV2 IN1";
    QTest::newRow("A08") << Hl7Event::UpdateVisit << "MSH EVN PID PV1 PV2 IN1";
    QTest::newRow("A11") << Hl7Event::CancelAdmit << "MSH EVN PID PV1 PV2";
    QTest::newRow("A13") << Hl7Event::CancelDischarge << "MSH EVN PID PV1 PV2 IN1";
    QTest::newRow("A54") << Hl7Event::ChangeAttendingDoctor << "MSH EVN PID PV1 PV2";
}

void tst_Hl7Message::segmentsOfEachEvent()
{
    QFETCH(Hl7Event, event);
    QFETCH(QString, segments);
    const QString message = Hl7Message::build(event, visit(), header());
    // Segments must end with CR and never use LF, so a final CR is required and no newline may
    // appear anywhere.
    QVERIFY(message.endsWith(u'\r'));
    QVERIFY(!message.contains(u'\n'));
    QStringList names;
    for (const QString &line : message.split(u'\r', Qt::SkipEmptyParts))
        names << line.left(3);
    QCOMPARE(names.join(u' '), segments);
}

void tst_Hl7Message::charsetOfAPeer()
{
    const QString message = Hl7Message::build(Hl7Event::Admit, visit(), header());
    // Only MSH is rewritten: MSH-18 changes while the control id and everything after the first CR
    // stay the same.
    const QString latin = Hl7Message::withCharset(message, Hl7Message::charsetName(QStringLiteral("ISO-8859-1")));
    QCOMPARE(field(latin, QStringLiteral("MSH-18")), QStringLiteral("8859/1"));
    QCOMPARE(field(latin, QStringLiteral("MSH-10")), QStringLiteral("CV0000000042"));
    QCOMPARE(latin.section(u'\r', 1), message.section(u'\r', 1));
    // charsetName accepts loose spellings such as utf8 and returns an empty string for a charset
    // it does not know.
    QCOMPARE(Hl7Message::charsetName(QStringLiteral("utf8")), QStringLiteral("UNICODE UTF-8"));
    QCOMPARE(Hl7Message::charsetName(QStringLiteral("EBCDIC")), QString());
}

void tst_Hl7Message::peers_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("read"); // Hl7Peer::format of what was read
    QTest::addColumn<QString>("problem");
    // read is the formatted list of accepted peers and problem the entries rejected. Peers are
    // separated by newlines, CRLF or semicolons, with surrounding spaces trimmed. Event codes are
    // uppercased, and omitted events and charset default to * and UTF-8.
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("host and port") << "lab.local:2575"
                                   << "lab.local:2575 * UTF-8"
                                   << "";
    QTest::newRow("events and charset") << " 10.0.0.5:6661  a01,A03  iso-8859-1 "
                                        << "10.0.0.5:6661 A01,A03 ISO-8859-1"
                                        << "";
    // A bad entry is reported as written and dropped, while the good entries around it are still
    // read.
    QTest::newRow("two, one bad") << "lab:1\nfarm:x\r\nkitchen:3 *"
                                  << "lab:1 * UTF-8\nkitchen:3 * UTF-8"
                                  << "farm:x";
    QTest::newRow("semicolons") << "a:1;b:2 A02"
                                << "a:1 * UTF-8\nb:2 A02 UTF-8"
                                << "";
    QTest::newRow("unknown event") << "a:1 ADT"
                                   << ""
                                   << "a:1 ADT";
    QTest::newRow("unknown charset") << "a:1 * EBCDIC"
                                     << ""
                                     << "a:1 * EBCDIC";
    // 70000 is above the 16-bit port range, so the entry is rejected.
    QTest::newRow("port out of range") << "a:70000"
                                       << ""
                                       << "a:70000";
    QTest::newRow("no host") << ":25"
                             << ""
                             << ":25";
}

void tst_Hl7Message::peers()
{
    QFETCH(QString, setting);
    QFETCH(QString, read);
    QFETCH(QString, problem);
    QString found;
    QCOMPARE(Hl7Peer::format(Hl7Peer::parse(setting, &found)), read);
    QCOMPARE(found, problem);
}

void tst_Hl7Message::acknowledgements_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("controlId");
    // An AA or CA code in MSA-1 is an acceptance, and MSA-2 gives the control id it acknowledges.
    // AE and AR are refusals that still report the id. An answer without MSA is refused with an
    // empty id, and the last row shows that LF separators and a lowercase code are also accepted.
    QTest::newRow("AA") << "MSH|^~\\&|LAB||CORVALIS||20260301||ACK^A01|9|P|2.5\rMSA|AA|CV0000000042\r" << true
                        << "CV0000000042";
    QTest::newRow("CA") << "MSH|^~\\&|X\rMSA|CA|CV1" << true << "CV1";
    QTest::newRow("AE") << "MSH|^~\\&|X\rMSA|AE|CV1|bad PID" << false << "CV1";
    QTest::newRow("AR") << "MSH|^~\\&|X\rMSA|AR|CV1" << false << "CV1";
    QTest::newRow("no MSA") << "MSH|^~\\&|X\r" << false << "";
    QTest::newRow("newlines") << "MSH|^~\\&|X\nMSA|aa|CV7\n" << true << "CV7";
}

void tst_Hl7Message::acknowledgements()
{
    QFETCH(QString, answer);
    QFETCH(bool, accepted);
    QFETCH(QString, controlId);
    const Hl7Acknowledgement ack = Hl7Acknowledgement::parse(answer);
    QCOMPARE(ack.accepted(), accepted);
    QCOMPARE(ack.controlId, controlId);
}

void tst_Hl7Message::backoffGrowsToAMinute()
{
    // Attempt 0 waits nothing; from attempt 1 the wait starts at 500 ms and doubles each time,
    // capped at 60000. Attempt 5 gives 500·2⁴ = 8000, attempt 7 gives 32000, and attempt 8 would
    // give 64000 but is held at 60000.
    QCOMPARE(Hl7Sender::backoffMs(0), 0);
    QCOMPARE(Hl7Sender::backoffMs(1), 500);
    QCOMPARE(Hl7Sender::backoffMs(2), 1000);
    QCOMPARE(Hl7Sender::backoffMs(5), 8000);
    QCOMPARE(Hl7Sender::backoffMs(7), 32000);
    QCOMPARE(Hl7Sender::backoffMs(8), 60000);
    QCOMPARE(Hl7Sender::backoffMs(100), 60000);
}

void tst_Hl7Message::framing()
{
    // MLLP framing puts a 0x0B byte before the message and 0x1C followed by CR after it; the
    // message's own final CR is kept inside the frame.
    QCOMPARE(MllpConnection::frame("MSH|x\r"), QByteArray("\x0bMSH|x\r\x1c\r"));
}

CORVALIS_TEST_GUILESS_MAIN(tst_Hl7Message)
#include "tst_Hl7Message.moc"
