/*
 * Reads the start-up panel's counters from PP_INT_GET_AVISOS, and formats how long a user has been
 * connected.
 */
#include "AdmissionAlerts.h"

#include "db/Connection.h"

namespace corvalis {

AdmissionAlerts::AdmissionAlerts(Connection &connection)
    : m_c(connection)
{ }

int AdmissionAlerts::counter(const QVariant &value)
{
    bool ok = false;
    // Text is trimmed before parsing: " 12 " gives 12; "abc" or an empty value gives 0.
    const int n = value.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString AdmissionAlerts::connectedTime(const QDateTime &logon, const QDateTime &now)
{
    // A logon later than now clamps to 0, and whole days are dropped: 90000 seconds keeps 3600 and
    // shows "01:00:00".
    const qint64 segundos = qMax<qint64>(0, logon.secsTo(now)) % 86400;
    return QTime(0, 0).addSecs(int(segundos)).toString(QStringLiteral("HH:mm:ss"));
}

AdmissionAlerts::Counters AdmissionAlerts::read()
{
    const RowSet r = m_c.select(QStringLiteral("SELECT PACIENTES_INTERNADOS, INTERNAMENTOS_DIA, ALTAS_DIA, OBITOS_DIA, "
                                               "TOTAL_CLIENTES_HOSPITAL FROM PP_INT_GET_AVISOS"));
    Counters c;
    // With no row, every counter stays 0.
    if (r.isEmpty())
        return c;
    c.pacientesInternados = counter(r.value(0, QStringLiteral("PACIENTES_INTERNADOS")));
    c.internamentosDia = counter(r.value(0, QStringLiteral("INTERNAMENTOS_DIA")));
    c.altasDia = counter(r.value(0, QStringLiteral("ALTAS_DIA")));
    c.obitosDia = counter(r.value(0, QStringLiteral("OBITOS_DIA")));
    // Unlike the other four counters, this one is read with plain toInt rather than counter.
    c.totalClientesHospital = r.value(0, QStringLiteral("TOTAL_CLIENTES_HOSPITAL")).toInt();
    return c;
}

} // namespace corvalis
