#pragma once

#include "db/RowSet.h"
#include "services/Recusa.h"

#include <QDate>

#include <optional>

namespace corvalis {

class Connection;

// Who was discharged in a period of whole days (TfrmVisualizaAltaPacientes),
// from PP_INT_GET_ALTAS_NO_PERIODO, each with its card. Reads only.
class DischargeList
{
public:
    static const QString DataInicialInvalida; // "A data inicial é inválida"
    static const QString DataFinalInvalida; // "A data final é inválida"

    explicit DischargeList(Connection &connection);

    // The two date texts ("dd/mm/yyyy"), checked in the screen's order.
    static std::optional<Recusa> validate(const QString &inicio, const QString &fim);
    static QDate date(const QString &texto);

    // CD_ALTA, CD_INTERNAMENTO, DT_ALTA, CD_PACIENTE, NOME from the first
    // day's 00:00:00 to the last day's 23:59:59, by name then moment.
    RowSet discharges(const QDate &from, const QDate &to);
    // The cards of the same discharges, matched on CD_ALTA.
    RowSet cards(const QDate &from, const QDate &to);

private:
    Connection &m_c;
};

} // namespace corvalis
