/*
 * Builds the printed-report screen base around a NewbornNursingForm, passed as a unique pointer.
 */
#include "TfrmRel173.h"

#include "NewbornNursingForm.h"

namespace corvalis {

TfrmRel173::TfrmRel173(Session &session, QWidget *parent)
    : TfrmModeloRelatorioImpressos(session, std::make_unique<NewbornNursingForm>(), parent)
{ }

} // namespace corvalis
