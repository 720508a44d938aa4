/*
 * Builds the landscape duty report. Its header is the company name in name case and a description
 * of the current moment. Its body is the day's movement sections, grouped by city, with 5-digit
 * patient codes, leaving out the specialty whose code the configuration holds.
 */
#include "HospitalDutyReport.h"

#include "DayMovementSections.h"
#include "ReportColumns.h"
#include "services/ConfigStore.h"
#include "services/SystemSettings.h"

namespace corvalis {

ReportDefinition HospitalDutyReport::build(const ReportValues &, ReportContext &context) const
{
    ReportDefinition d = baseDefinition(context);
    d.setLandscape(true);
    // The name is lowered here and put back in name case by the computed header cell below.
    d.variables.insert(QStringLiteral("SUBTITULO"), context.company.nome.toLower());
    d.variables.insert(QStringLiteral("TIPO"), DayMovementSections::description(context.now));
    d.headerLines << ReportCell::computed([](const RowView &v) -> QString {
        return ReportColumns::nameCase(v.variable(QStringLiteral("SUBTITULO")));
    }) << ReportCell::variable(QStringLiteral("TIPO"));
    DayMovementSections sections;
    sections.moment = context.now;
    sections.excludedSpecialty = ConfigStore(context.connection).code(SystemSettings::PsychiatrySpecialty);
    sections.groupByCity = true;
    sections.patientDigits = 5;
    sections.addTo(d);
    return d;
}

} // namespace corvalis
