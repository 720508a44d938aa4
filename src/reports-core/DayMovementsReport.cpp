/*
 * Builds the day's movement listing in landscape. The TIPO header line and the four sections share
 * the current moment. No specialty is left out, and rows are ordered by patient name.
 */
#include "DayMovementsReport.h"

#include "DayMovementSections.h"

namespace corvalis {

ReportDefinition DayMovementsReport::build(const ReportValues &, ReportContext &context) const
{
    ReportDefinition d = baseDefinition(context);
    d.setLandscape(true);
    d.variables.insert(QStringLiteral("TIPO"), DayMovementSections::description(context.now));
    d.headerLines << ReportCell::variable(QStringLiteral("TIPO"));
    DayMovementSections sections;
    sections.moment = context.now;
    sections.addTo(d);
    return d;
}

} // namespace corvalis
