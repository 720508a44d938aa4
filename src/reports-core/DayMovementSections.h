#pragma once

#include "ReportDefinition.h"

namespace corvalis {

// The four sections of the day's movement listings: "Hospitalizados",
// "Altas", "Transferências" and "Óbitos", from PP_INT_GET_INTERNAMENTOS_DIA
// at a moment, each with its count.
struct DayMovementSections
{
    QDateTime moment;
    int excludedSpecialty = 0; // a specialty left out (below 1: none)
    bool groupByCity = false; // each section grouped by city, ordered by city first
    int patientDigits = 7;

    void addTo(ReportDefinition &definition) const;
    // "Listagem emitida em dd/mm/yyyy com Internações e Altas até às hh:mm horas."
    static QString description(const QDateTime &moment);
};

} // namespace corvalis
