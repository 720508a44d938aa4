/*
 * Builds the printed-report screen base around an InfectionSurveillanceForm, passed as a unique
 * pointer.
 */
#include "TfrmRel243.h"

#include "InfectionSurveillanceForm.h"

namespace corvalis {

TfrmRel243::TfrmRel243(Session &session, QWidget *parent)
    : TfrmModeloRelatorioImpressos(session, std::make_unique<InfectionSurveillanceForm>(), parent)
{ }

} // namespace corvalis
