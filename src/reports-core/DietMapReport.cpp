/*
 * Builds the diet census form: one row per bed not inactive at the current moment, ordered by room
 * and bed. Framed cells at least 8 high are left blank for patient, insurer and diet, and a bed
 * count closes the list.
 */
#include "DietMapReport.h"

#include "ReportColumns.h"

namespace corvalis {

ReportDefinition DietMapReport::build(const ReportValues &, ReportContext &context) const
{
    ReportDefinition d = baseDefinition(context);
    d.setLandscape(true);
    d.headerLines << ReportCell::text(QStringLiteral("Data: ______/______/____________"));
    ReportSection &s = d.addSection();
    s.sql = QStringLiteral("SELECT CD_SETOR, NM_SETOR, CD_QUARTO, NM_QUARTO, LEITO, NM_LEITO, STATUS "
                           "FROM PP_INT_GET_MAPA_LEITOS(?) WHERE STATUS <> 'INATIVO' ORDER BY CD_QUARTO, LEITO");
    // The procedure takes the current moment as its only parameter.
    s.values = {context.now};
    // Frames and the minimum row height give the blank columns room for handwriting.
    s.cellFrames = true;
    s.minRowHeight = 8;
    s.detailStyle = ReportStyle::normal(8);
    const ReportCell blank = ReportCell::text(QString());
    s.columns = {{QStringLiteral("Setor"), ReportCell::column(QStringLiteral("NM_SETOR")), 14},
                 {QStringLiteral("Quarto"),
                  ReportColumns::codeAndName(QStringLiteral("CD_QUARTO"), QStringLiteral("NM_QUARTO"), 1), 12},
                 {QStringLiteral("Leito"),
                  ReportColumns::codeAndName(QStringLiteral("LEITO"), QStringLiteral("NM_LEITO"), 1), 10},
                 {QStringLiteral("Paciente"), blank, 34},
                 {QStringLiteral("Convênio"), blank, 16},
                 {QStringLiteral("Dieta"), blank, 34}};
    s.summary << ReportCell::count().prefixed(QStringLiteral("Total de leitos: "));
    return d;
}

} // namespace corvalis
