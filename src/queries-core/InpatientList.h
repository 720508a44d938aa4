#pragma once

#include "db/RowSet.h"

#include <QDateTime>

namespace corvalis {

class Connection;

// Who is in hospital at a moment (TfrmVisualizaPacientesInternados), from
// PP_INT_GET_INTERNADOS_POR_DIA: one alphabetical list with each patient's
// card, or the specialties with their counts and the admissions of each.
// Reads only.
class InpatientList
{
public:
    explicit InpatientList(Connection &connection);

    // FL_AGRUPA_ESPECIALIDADE_F11 is "T".
    bool groupedBySpecialty();

    // CD_INTERNAMENTO, NM_PACIENTE, DT_INTERNACAO by patient name.
    RowSet admissions(const QDateTime &moment);
    // The patient cards, matched on CD_INTERNAMENTO; a patient whose city is
    // unknown has none.
    RowSet cards(const QDateTime &moment);

    // CD_MASTER, NM_ESPECIALIDADE, QUANTIDADE by specialty name.
    RowSet specialties(const QDateTime &moment);
    // CD_ESPECIALIDADE, CD_INTERNAMENTO, NM_PACIENTE, DT_INTERNACAO of one
    // specialty, by admission code then moment.
    RowSet admissionsOfSpecialty(const QDateTime &moment, int specialty);
    // The card of one admission (PP_INT_GET_DETALHES_INTERNACAO).
    RowSet details(int admission);

private:
    Connection &m_c;
};

} // namespace corvalis
