/*
 * Fills the singleton ReportRegistry, keyed by screen class name, in three batches: listings,
 * forms and period reports. Most types register through add<T>(). Types that take a constructor
 * argument register under an explicit name with a factory lambda, one entry per argument value:
 * interdiction kinds, numbered forms, old admission sheets and admission books. forOperation turns
 * a print operation name into a screen class, registers the catalogue lazily when that class is
 * absent, and then asks the registry to create the report.
 */
#include "ReportCatalog.h"

#include "AdmissionListingReport.h"
#include "AdmissionsByDayReport.h"
#include "AgeBandAdmissionsReport.h"
#include "AihMedicalReportForm.h"
#include "BedOccupancyReport.h"
#include "ConsultationRequestForm.h"
#include "DayMovementsReport.h"
#include "DeliveriesReport.h"
#include "DietMapReport.h"
#include "ExternalTransferListingReport.h"
#include "FormCatalogue.h"
#include "HospitalDutyReport.h"
#include "InfectionSurveillanceForm.h"
#include "InpatientContactsReport.h"
#include "InpatientsTodayReport.h"
#include "InterdictionListingReport.h"
#include "MedicalRecordListingReport.h"
#include "NewbornNursingForm.h"
#include "NewbornScreeningForm.h"
#include "NumberedForm.h"
#include "OldSystemAdmissionsReport.h"
#include "PatientBillReport.h"
#include "PhysicianRegisterReport.h"
#include "ReportRegistry.h"
#include "SusAdmissionRequestForm.h"
#include "SusProcedureChangeForm.h"
#include "WorkstationsReport.h"

#include "AdmissionBookReport.h"
#include "AdmissionsInPeriodReport.h"
#include "DischargesInPeriodReport.h"
#include "OldAdmissionBillReport.h"
#include "OldAdmissionSheetForm.h"
#include "OldPatientAdmissionsReport.h"
#include "PeriodAdmissionsTotalReport.h"
#include "ProcedureDiagnosisReport.h"

namespace corvalis {

// The three batches are independent of each other, and each fetches the registry itself.
void ReportCatalog::registerAll()
{
    registerListings();
    registerForms();
    registerPeriodReports();
}

void ReportCatalog::registerListings()
{
    ReportRegistry &r = ReportRegistry::instance();
    r.add<InpatientsTodayReport>();
    r.add<MedicalRecordListingReport>();
    r.add<AdmissionsByDayReport>();
    r.add<AdmissionListingReport>();
    r.add<ExternalTransferListingReport>();
    r.add<AgeBandAdmissionsReport>();
    r.add<DeliveriesReport>();
    r.add<InpatientContactsReport>();
    r.add<DayMovementsReport>();
    r.add<HospitalDutyReport>();
    // Each interdiction kind is a screen of its own. A temporary instance is built only to read
    // its screen class, and the lambda captures the kind by value so every created report keeps
    // that kind.
    for (auto kind : {InterdictionListingReport::Kind::Sector, InterdictionListingReport::Kind::Room,
                      InterdictionListingReport::Kind::Bed})
        r.add(InterdictionListingReport(kind).screenClass(),
              [kind] { return std::make_unique<InterdictionListingReport>(kind); });
    r.add<PatientBillReport>();
    r.add<PhysicianRegisterReport>();
    r.add<WorkstationsReport>();
    r.add<DietMapReport>();
    r.add<ConsultationRequestForm>();
    r.add<BedOccupancyReport>();
    r.add<OldSystemAdmissionsReport>();
}

void ReportCatalog::registerForms()
{
    ReportRegistry &r = ReportRegistry::instance();
    r.add<InfectionSurveillanceForm>();
    r.add<NewbornNursingForm>();
    r.add<SusAdmissionRequestForm>();
    r.add<SusProcedureChangeForm>();
    r.add<AihMedicalReportForm>();
    r.add<NewbornScreeningForm>();
    // Every number the form catalogue lists gets a NumberedForm under the report class of that
    // number, except the two skipped numbers.
    for (int number : FormCatalogue::numbers()) {
        if (number == 173 || number == 243)
            continue; // forms of their own, above
        // The number is captured by value, so each factory builds the form of its own number after
        // the loop ends.
        r.add(FormCatalogue::reportClass(number), [number] { return std::make_unique<NumberedForm>(number); });
    }
}

std::unique_ptr<ReportType> ReportCatalog::forOperation(const QString &operation)
{
    QString screen;
    // Three operations map to fixed screens. Any other name goes through its form number and
    // yields a screen only when that number is offered. An unknown or unoffered name leaves the
    // screen empty and returns nullptr without touching the registry.
    if (operation == u"ImprimeLaudoSUS")
        screen = QStringLiteral("TfrmRelLaudoSus");
    else if (operation == u"ImprimeMudancaProcedimentoSUS")
        screen = QStringLiteral("TfrmRelMudancaProcedimentoSus");
    else if (operation == u"ImprimeLaudoMedicoAIH")
        screen = QStringLiteral("TfrmRelLaudoMedEmissaoAIH");
    else if (const int number = FormCatalogue::numberOfOperation(operation); FormCatalogue::isOffered(number))
        screen = FormCatalogue::reportClass(number);
    if (screen.isEmpty())
        return nullptr;
    // Registration happens here on demand, so this works even when registerAll has not yet run at
    // start-up.
    if (!ReportRegistry::instance().contains(screen))
        registerAll();
    return ReportRegistry::instance().create(screen);
}

void ReportCatalog::registerPeriodReports()
{
    ReportRegistry &r = ReportRegistry::instance();
    r.add<AdmissionsInPeriodReport>();
    r.add<DischargesInPeriodReport>();
    r.add<PeriodAdmissionsTotalReport>();
    r.add<ProcedureDiagnosisReport>();
    r.add<OldPatientAdmissionsReport>();
    r.add<OldAdmissionBillReport>();
    // The captured form name is a copy, which the factory keeps after the loop's temporary list is
    // gone. Each copy becomes both the registry key and the constructor argument.
    for (const QString &form : {QStringLiteral("TfrmRel69Antigo"), QStringLiteral("TfrmRel216Antigo")})
        r.add(form, [form] { return std::make_unique<OldAdmissionSheetForm>(form); });
    // As with interdictions, a temporary book of each kind supplies the screen class, and the kind
    // is captured by value.
    for (auto kind : {AdmissionBookReport::Kind::Current, AdmissionBookReport::Kind::Old})
        r.add(AdmissionBookReport(kind).screenClass(), [kind] { return std::make_unique<AdmissionBookReport>(kind); });
}

} // namespace corvalis
