#include "StatisticsReports.h"

#include "CensusReport.h"
#include "CihIssueReport.h"
#include "HospitalStatisticsReport.h"
#include "InsurerAdmissionsReport.h"
#include "ReportRegistry.h"

namespace corvalis {

// Registers the census report once per kind, under that kind's screen class, with each factory
// keeping its kind. The other three reports register as types.
void StatisticsReports::registerAll()
{
    ReportRegistry &r = ReportRegistry::instance();
    for (auto kind : {CensusReport::Kind::Daily, CensusReport::Kind::Monthly})
        r.add(CensusReport(kind).screenClass(), [kind] { return std::make_unique<CensusReport>(kind); });
    r.add<HospitalStatisticsReport>();
    r.add<InsurerAdmissionsReport>();
    r.add<CihIssueReport>();
}

} // namespace corvalis
