/*
 * Opens the hospital duty-list screen and runs it at once, with the print flag and copy count
 * taken from the opening arguments.
 */
#include "TfrmRelPlantaoHospitalar.h"

#include "HospitalDutyReport.h"
#include "ReportScreenArguments.h"

namespace corvalis {

TfrmRelPlantaoHospitalar::TfrmRelPlantaoHospitalar(Session &session, QWidget *parent, const QVariantMap &arguments)
    : TfrmModeloRelatorio(session, std::make_unique<HospitalDutyReport>(), parent)
{
    const ReportScreenArguments a = ReportScreenArguments::from(arguments);
    runOnOpen(a.print, a.copies);
}

} // namespace corvalis
