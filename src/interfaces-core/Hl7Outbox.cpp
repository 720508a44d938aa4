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

bool Hl7Outbox::enabled()
{
    return ConfigStore(m_c).flag(SystemSettings::Hl7Enabled);
}

QString Hl7Outbox::controlId(int id)
{
    return QStringLiteral("CV%1").arg(id, 10, 10, QLatin1Char('0'));
}

int Hl7Outbox::record(Hl7Event event, int admission, const QDateTime &eventMoment)
{
    if (!enabled())
        return 0;
    const Hl7Visit visit = Hl7VisitReader(m_c).read(admission, event == Hl7Event::Transfer);
    if (visit.admission == 0)
        return 0;
    Transaction transaction(m_c);
    // Every writer updates the one sequence row: the next writer waits for
    // this transaction, so IDs are committed in their own order.
    const int id = m_c.scalar(QStringLiteral("UPDATE INT_HL7_SEQUENCIA SET NR_ULTIMO = NR_ULTIMO + 1 WHERE CHAVE = 1 "
                                             "RETURNING NR_ULTIMO"))
                       .toInt();

    Hl7Message::Header header;
    header.controlId = controlId(id);
    header.created = QDateTime::currentDateTime();
    header.eventMoment = eventMoment.isValid() ? eventMoment : header.created;
    header.facility = ConfigStore(m_c).text(SystemSettings::HospitalCnes).trimmed();
    header.operatorCode = m_userCode;
    m_c.execute(QStringLiteral("INSERT INTO INT_HL7_SAIDA (ID, CD_INTERNAMENTO, EVENTO, CD_CONTROLE, MENSAGEM) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {id, admission, Hl7Events::code(event), header.controlId, Hl7Message::build(event, visit, header)});
    transaction.commit();
    return id;
}

} // namespace corvalis
