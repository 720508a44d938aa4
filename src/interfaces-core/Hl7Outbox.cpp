#include "Hl7Outbox.h"

#include "Hl7Message.h"
#include "Hl7VisitReader.h"
#include "db/Connection.h"
#include "services/ConfigStore.h"
#include "services/SystemSettings.h"

namespace corvalis {

Hl7Outbox::Hl7Outbox(Connection &connection, int userCode)
    : m_c(connection)
    , m_userCode(userCode)
{ }

QString Hl7Outbox::controlId(int id)
{
    return QStringLiteral("CV%1").arg(id, 10, 10, QLatin1Char('0'));
}

int Hl7Outbox::record(Hl7Event event, int admission, const QDateTime &eventMoment)
{
    // One statement reads the switch, and only when the feed is on, the
    // CNES, the admission and the message's number (see PP_INT_HL7_PREPARA):
    // every movement runs it, so it costs one cheap statement while the feed
    // is off. The settings are read in the movement's own transaction, never
    // kept: a workstation switching the feed or changing the CNES is seen by
    // the next movement begun after it committed.
    const SettingKey &switchKey = SystemSettings::Hl7Enabled;
    const SettingKey &facilityKey = SystemSettings::HospitalCnes;
    const bool withPriorLocation = event == Hl7Event::Transfer;
    Transaction transaction(m_c);
    const RowSet prepared = m_c.select(
        QStringLiteral("EXECUTE PROCEDURE PP_INT_HL7_PREPARA(?, ?, ?, ?, ?)"),
        {admission, withPriorLocation ? 1 : 0, switchKey.key(), switchKey.flagUnset() ? 1 : 0, facilityKey.key()});
    const int id = prepared.value(0, QStringLiteral("ID")).toInt();
    if (!ConfigStore::flagValue(switchKey, prepared.value(0, QStringLiteral("VALOR_ATIVO")).toString()) || id == 0) {
        // Nothing was written: the feed is off, or the admission is gone.
        transaction.commit();
        return 0;
    }
    const Hl7Visit visit = Hl7VisitReader::fromRow(prepared, 0, admission, withPriorLocation);
    const QString facility = prepared.value(0, QStringLiteral("VALOR_CNES")).toString();

    Hl7Message::Header header;
    header.controlId = controlId(id);
    header.created = QDateTime::currentDateTime();
    header.eventMoment = eventMoment.isValid() ? eventMoment : header.created;
    header.facility = (facility.isEmpty() ? facilityKey.unsetText() : facility).trimmed();
    header.operatorCode = m_userCode;
    m_c.execute(QStringLiteral("INSERT INTO INT_HL7_SAIDA (ID, CD_INTERNAMENTO, EVENTO, CD_CONTROLE, MENSAGEM) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {id, admission, Hl7Events::code(event), header.controlId, Hl7Message::build(event, visit, header)});
    transaction.commit();
    return id;
}

} // namespace corvalis
