/*
 * In-patient contacts screen whose only filter is a period, followed by the stored defaults.
 */
#include "TfrmRelContatoInternado.h"

#include "InpatientContactsReport.h"

namespace corvalis {

TfrmRelContatoInternado::TfrmRelContatoInternado(Session &session, QWidget *parent, const QVariantMap &)
    : TfrmModeloRelatorio(session, std::make_unique<InpatientContactsReport>(), parent)
{
    addPeriod();
    applyDefaults();
}

} // namespace corvalis
