/*
 * Builds a bed occupancy sheet with no input values. One section lists the patients returned by
 * PP_INT_GET_INTERNADOS_POR_DIA for the current day, ordered by room and bed. The cells are framed
 * and blank spaces are left for notes, and the header names the responsible user.
 */
#include "BedOccupancyReport.h"

#include "ReportColumns.h"
#include "ReportPeriod.h"

namespace corvalis {

ReportDefinition BedOccupancyReport::build(const ReportValues &, ReportContext &context) const
{
    ReportDefinition d = baseDefinition(context);
    // TIPO holds the user's code and name joined by " - ".
    d.variables.insert(QStringLiteral("TIPO"), QStringLiteral("%1 - %2").arg(context.userCode).arg(context.userName));
    d.headerLines << ReportCell::variable(QStringLiteral("TIPO")).prefixed(QStringLiteral("Responsável: "));
    ReportSection &s = d.addSection();
    s.sql = QStringLiteral("SELECT * FROM PP_INT_GET_INTERNADOS_POR_DIA(?, 'T') ORDER BY CD_QUARTO, LEITO");
    // The period spans only today, and its end() is the single date sent to the procedure.
    s.values = {ReportPeriod {context.now.date(), context.now.date()}.end()};
    // Framed cells and a minimum row height of 7 leave room to write in the blank Observação
    // column.
    s.cellFrames = true;
    s.minRowHeight = 7;
    s.columns
        = {{QStringLiteral("Quarto/Leito"), ReportColumns::roomAndBed(), 12},
           {QStringLiteral("Paciente"),
            ReportColumns::codeAndName(QStringLiteral("CD_PACIENTE"), QStringLiteral("NM_PACIENTE")), 34,
            ReportAlign::Left, true},
           {QStringLiteral("Médico"), ReportCell::column(QStringLiteral("NM_MEDICO")), 22, ReportAlign::Left, true},
           {QStringLiteral("Observação"), ReportCell::text(QString()), 20},
           {QStringLiteral("Cartão SUS"),
            ReportColumns::orNotInformed(QStringLiteral("NR_CARTAO_SUS"), QStringLiteral("Não informado")), 14}};
    s.summary << ReportCell::count().prefixed(QStringLiteral("Total de pacientes internados: "));
    return d;
}

} // namespace corvalis
