/*
 * Builds the SUS admission-request screen by giving the printed-forms base screen a
 * SusAdmissionRequestForm.
 */
#include "TfrmRelLaudoSus.h"

#include "SusAdmissionRequestForm.h"

namespace corvalis {

TfrmRelLaudoSus::TfrmRelLaudoSus(Session &session, QWidget *parent)
    : TfrmModeloRelatorioImpressos(session, std::make_unique<SusAdmissionRequestForm>(), parent)
{ }

} // namespace corvalis
