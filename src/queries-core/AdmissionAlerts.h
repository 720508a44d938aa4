#pragma once

#include <QDateTime>
#include <QString>

namespace corvalis {

class Connection;

// The counters of the start-up panel (TfrmAvisosInternacao), read from
// PP_INT_GET_AVISOS, and how the panel writes its connection time.
class AdmissionAlerts
{
public:
    struct Counters
    {
        int pacientesInternados = 0;
        int internamentosDia = 0;
        int altasDia = 0;
        int obitosDia = 0;
        int totalClientesHospital = 0;
    };

    explicit AdmissionAlerts(Connection &connection);

    Counters read();

    // A counter read as text: the whole number it reads as, 0 otherwise.
    static int counter(const QVariant &value);
    // The time since the logon as a time of day ("hh:mm:ss", modulo 24 hours).
    static QString connectedTime(const QDateTime &logon, const QDateTime &now);

private:
    Connection &m_c;
};

} // namespace corvalis
