/*
 * Admissions-by-day screen with a period and an insurer selection filter. The filter's choice and
 * its chosen insurers are saved under CONVENIOS.
 */
#include "TfrmRelInternamentosData.h"

#include "AdmissionsByDayReport.h"
#include "ReportLookups.h"
#include "ReportSelectionFilter.h"
#include "db/TFrmConecta.h"
#include "services/Session.h"

#include <QVBoxLayout>

namespace corvalis {

TfrmRelInternamentosData::TfrmRelInternamentosData(Session &session, QWidget *parent, const QVariantMap &)
    : TfrmModeloRelatorio(session, std::make_unique<AdmissionsByDayReport>(), parent)
{
    addPeriod();
    // The two texts label the filter's all-insurers and only-selected options; the lookup supplies
    // the insurers to pick from.
    auto *insurers
        = new ReportSelectionFilter(session.conecta().SQLCnPrincipal(), QStringLiteral(" Convênios: "),
                                    {QStringLiteral("Todos os convênios"), QStringLiteral("Somente selecionados")},
                                    ReportLookups::insurers(), QStringLiteral("Convênio"), this);
    insurers->setObjectName(QStringLiteral("rgConvenios"));
    filters()->addWidget(insurers);
    bindSelection(QStringLiteral("CONVENIOS"), insurers);
    applyDefaults();
}

} // namespace corvalis
